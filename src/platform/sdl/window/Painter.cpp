/*
 * Turns drawing requests into batched SDL geometry and keeps the textures they need. Lookups build
 * a texture on first use and cache it under its content and size; sprites, balls and shapes go to
 * one atlas, texts to another that is emptied when full. The drawing methods compute vertices and
 * pass them to Queue, which flushes the batch whenever texture or blending changes. Whatever
 * alters renderer state or texture contents that queued triangles rely on has to call Flush first.
 * A frame runs from BeginFrame, which only marks a clear as due, to EndFrame, which flushes and
 * drops old texts.
 */
#include "platform/sdl/window/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/Log.h"

namespace eng::sdl {
namespace {

constexpr std::uint64_t kTextFrames = 120;  // a text texture unused this long is dropped

// Pixel sizes round up to a step, so that a growing or shrinking object reuses a few textures.
std::uint32_t Packed(Color color) {
  // Rounds to the nearest of 256 levels, so 0.5 gives 128 and values outside 0 to 1 are clamped.
  // Colours that round alike share a cache key; opaque red packs to 0xFF0000FF.
  auto channel = [](float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  return channel(color.r) << 24 | channel(color.g) << 16 | channel(color.b) << 8 | channel(color.a);
}

SDL_Texture* Sdl(const Texture& texture) { return static_cast<SDL_Texture*>(texture.handle); }

SDL_Color ToSdl(Color color) {
  auto channel = [](float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// The colour a texture's vertices carry: its tint, or only the tint's alpha for an untinted picture.
SDL_Color VertexColor(const Texture& texture, Color tint) {
  // SDL multiplies texture and vertex colours, so white leaves an untinted picture's colours alone
  // while the alpha can still fade it.
  return ToSdl(texture.tinted ? tint : Color{1, 1, 1, tint.a});
}

SDL_BlendMode BlendOf(const Texture& texture, SDL_Color color) {
  // An opaque texture can skip blending only while its vertices are opaque too; a fading one has
  // to blend.
  return texture.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Two triangles sharing the diagonal from corner 0 to corner 2; the corners must be given in order
// round the quad.
constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};

SDL_Vertex Vertex(Vec2 at, SDL_Color color) { return {{at.x, at.y}, color, {0, 0}}; }
SDL_Vertex Vertex(Vec2 at, SDL_Color color, float u, float v) { return {{at.x, at.y}, color, {u, v}}; }

}  // namespace

// Triangles waiting for the next change of texture or blending.
struct Painter::Batch {
  // Null means plain coloured triangles.
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  // Indices count from the start of `vertices`, across all the pieces queued.
  std::vector<int> indices;
};

Painter::Painter(SDL_Renderer* renderer, const ArtSource& art, PainterSettings settings)
    : renderer_(renderer),
      art_(art),
      settings_(std::move(settings)),
      atlas_(renderer),
      textAtlas_(renderer, 1024, 2),
      batch_(std::make_unique<Batch>()) {
  // Without the font engine the painter still works: Text returns null and everything else draws.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    fontsMissing_ = true;
    Log::Warning(std::string("text: cannot start the font engine: ") + TTF_GetError());
  }
}

Painter::~Painter() {
  // Release destroys only textures that stand alone; the atlases and layers free theirs when the
  // members are destroyed after this body. The renderer must therefore still exist here. Fonts are
  // closed before the font engine quits.
  for (auto& [key, texture] : sprites_) Release(texture);
  for (auto& [key, ball] : balls_)
    for (Texture* part : {&ball.body, &ball.turning}) Release(*part);
  for (auto& [key, texture] : shapes_) Release(texture);
  for (auto& [key, text] : texts_) Release(text.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (TTF_WasInit()) TTF_Quit();
}

void Painter::SetColourSymbols(bool on) {
  if (on == settings_.colourSymbols) return;
  settings_.colourSymbols = on;
  Flush();  // the queue may draw from textures about to go
  // Pointers that Ball returned earlier end here. The setting is part of the key, so the old
  // entries would not be found again anyway.
  for (auto& [key, ball] : balls_)
    for (Texture* part : {&ball.body, &ball.turning}) Release(*part);
  balls_.clear();
}

void Painter::WarnOnce(const std::string& what) {
  // Compared by the whole message, so a lookup that fails again in later frames is logged once.
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Warning("art: " + what);
}

void Painter::Release(Texture& texture) {
  // A packed texture's handle is a whole atlas page shared with other pictures, so it is only
  // forgotten here. Clearing the handle makes a second Release harmless.
  if (!texture.packed && texture.handle) SDL_DestroyTexture(Sdl(texture));
  texture.handle = nullptr;
}

// Into the atlas when it takes the picture, else a texture of its own.
Texture Painter::Upload(const art::Image& image, bool tinted, Atlas& atlas) {
  Texture result{nullptr, image.width, image.height, tinted};
  if (image.width <= 0 || image.height <= 0) return result;
  // Draw covers only this box, which saves blending clear borders. In a picture 64 wide with
  // visible columns 10 to 49, the box runs from 8 to 52, so left is 0.125 and right 0.8125.
  PixelBox shown = ShownBox(image, 2);
  auto width = static_cast<float>(image.width), height = static_cast<float>(image.height);
  result.left = static_cast<float>(shown.x0) / width;
  result.top = static_cast<float>(shown.y0) / height;
  result.right = static_cast<float>(shown.x1) / width;
  result.bottom = static_cast<float>(shown.y1) / height;
  if (std::optional<AtlasPlace> place = atlas.Add(image)) {
    int pageWidth = 0, pageHeight = 0;
    SDL_QueryTexture(place->page, nullptr, nullptr, &pageWidth, &pageHeight);
    result.handle = place->page;
    result.packed = true;
    // These span the whole picture on its page, not just the shown box: at x 2 on a page 2048
    // wide, a picture 64 wide runs from 2/2048 to 66/2048. Draw applies the box's fractions within
    // that span.
    result.u0 = static_cast<float>(place->x) / static_cast<float>(pageWidth);
    result.v0 = static_cast<float>(place->y) / static_cast<float>(pageHeight);
    result.u1 = static_cast<float>(place->x + image.width) / static_cast<float>(pageWidth);
    result.v1 = static_cast<float>(place->y + image.height) / static_cast<float>(pageHeight);
    return result;  // drawn blended, which leaves an opaque picture's pixels as they are
  }
  result.handle =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!result.handle) return result;
  SDL_UpdateTexture(Sdl(result), nullptr, image.rgba.data(), image.width * 4);
  // A fully opaque image (a play field) is copied without blending, which is cheaper per pixel.
  bool opaque = true;
  // Looks at every fourth byte, the alpha, and stops at the first that is not 255.
  for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  result.opaque = opaque;
  SDL_SetTextureBlendMode(Sdl(result), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return result;
}

const Texture* Painter::Sprite(std::string_view name, float width, float height) {
  int w = draw::QuantizedPixels(width), h = draw::QuantizedPixels(height);
  auto key = std::make_tuple(std::string(name), w, h);
  // A null handle in the cache records an earlier failure, so the art source is not asked again
  // for that name and size. Map entries do not move, so the returned pointer survives later
  // insertions.
  if (auto found = sprites_.find(key); found != sprites_.end()) return found->second.handle ? &found->second : nullptr;
  std::optional<art::Sprite> painted = art_.PaintSprite(name, w, h);
  if (!painted) WarnOnce("no sprite \"" + std::string(name) + "\"");
  Texture texture = painted ? Upload(painted->image, painted->tinted, atlas_) : Texture{};
  auto [at, inserted] = sprites_.emplace(std::move(key), texture);
  return at->second.handle ? &at->second : nullptr;
}

const BallTextures* Painter::Ball(const Material& material, float pixels) {
  int size = draw::QuantizedPixels(pixels);
  auto key = std::make_tuple(material.name, Packed(material.color), size, settings_.colourSymbols);
  if (auto found = balls_.find(key); found != balls_.end()) return found->second.body.handle ? &found->second : nullptr;
  std::optional<art::BallLook> look = art_.PaintBall(material.name, material.color, size, settings_.colourSymbols);
  if (!look) WarnOnce("no ball material \"" + material.name + "\"");
  BallTextures textures;
  if (look)
    textures = {Upload(draw::Over(look->body, look->gloss), false, atlas_), Upload(look->turning, false, atlas_)};
  auto [at, inserted] = balls_.emplace(std::move(key), textures);
  return at->second.body.handle ? &at->second : nullptr;
}

const Texture* Painter::Shape(art::Shape shape, float pixels) {
  int size = draw::QuantizedPixels(pixels);
  auto key = std::make_pair(static_cast<int>(shape), size);
  if (auto found = shapes_.find(key); found != shapes_.end()) return &found->second;
  return &shapes_.emplace(key, Upload(art::PaintShape(shape, size), true, atlas_)).first->second;
}

TTF_Font* Painter::Font(int pixels, bool bold) {
  auto key = std::make_pair(pixels, bold);
  // Only fonts that opened are kept; a failed one is tried again at the next request, with
  // WarnOnce keeping the log short.
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  const std::filesystem::path& file = bold ? settings_.boldFont : settings_.regularFont;
  TTF_Font* font = TTF_OpenFont(file.string().c_str(), pixels);
  if (!font) {
    WarnOnce("cannot open the font " + file.string() + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

// Text in white and its alpha, as the font engine drew it, into the text atlas when it fits.
Texture Painter::UploadText(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) return {};
  art::Image image{rgba->w, rgba->h, std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
  // Row by row, since a surface's pitch may be larger than its width times 4, while the image has
  // no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                rgba->w * 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
  SDL_FreeSurface(rgba);
  Texture texture = Upload(image, true, textAtlas_);
  // A text too big for the atlas keeps its own texture. Pages here are at most 1024 wide, so that
  // means more than 256 pixels on a side. What goes on from here would fit by size but found no
  // place.
  if (texture.packed || !textAtlas_.Takes(image)) return texture;
  // The atlas is full: what is queued is drawn first, then the texts in it are forgotten and made anew.
  Release(texture);
  Flush();
  // Packed texts must go before the pages are refilled, or their coordinates would show other
  // texts. Texts with their own texture stay. A pointer to a packed text from an earlier Text call
  // ends here.
  std::erase_if(texts_, [](const auto& entry) { return entry.second.texture.packed; });
  textAtlas_.Clear();
  return Upload(image, true, textAtlas_);
}

const Texture* Painter::Text(std::string_view text, float pixels, bool bold, int wrapWidth) {
  if (text.empty() || fontsMissing_) return nullptr;
  // A font's point size is about 0.85 of its line height in pixels.
  int size = std::clamp(static_cast<int>(std::lround(pixels * 0.85f)), 4, 400);
  auto key = std::make_tuple(std::string(text), size, bold, wrapWidth);
  if (auto found = texts_.find(key); found != texts_.end()) {
    found->second.lastUsed = frame_;
    return found->second.texture.handle ? &found->second.texture : nullptr;
  }
  Texture texture;
  if (TTF_Font* font = Font(size, bold)) {
    std::string line(text);
    bool wrapped = wrapWidth > 0 || line.find('\n') != std::string::npos;  // 0 wraps at line breaks only
    // Rendered in white, so that one cached texture serves every tint.
    SDL_Surface* surface = wrapped ? TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), {255, 255, 255, 255}, wrapWidth)
                                   : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
    if (surface) {
      texture = UploadText(surface);
      SDL_FreeSurface(surface);
    }
  }
  // A text that could not be made is stored as well, with a null handle, and is not tried again
  // until it ages out.
  auto [at, inserted] = texts_.emplace(std::move(key), CachedText{texture, frame_});
  return at->second.texture.handle ? &at->second.texture : nullptr;
}

void Painter::Draw(const Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX, bool flipY) {
  // The last two tests drop a wholly clear picture, whose shown box is empty.
  if (!texture.handle || tint.a <= 0 || texture.left >= texture.right || texture.top >= texture.bottom) return;
  ++counts_.pieces;
  SDL_Color color = VertexColor(texture, tint);
  // Counter-clockwise on screen, whose y grows downwards.
  float radians = degrees * std::numbers::pi_v<float> / 180;
  float c = std::cos(radians), s = std::sin(radians);
  // A point of the picture, as fractions of its width and height, where it lands and what it samples.
  auto at = [&](float across, float down) {
    // Flipping mirrors where a point lands and leaves what it samples: with flipX, the point at
    // 0.25 of the width lands at 0.75. This also puts an off-centre shown box on the right side.
    float dx = ((flipX ? 1 - across : across) - 0.5f) * size.x, dy = ((flipY ? 1 - down : down) - 0.5f) * size.y;
    // At 90 degrees c is 0 and s is 1, so the middle of the right edge, dx = size.x / 2, lands
    // straight above the centre.
    Vec2 p{center.x + dx * c + dy * s, center.y - dx * s + dy * c};
    return Vertex(p, color, texture.u0 + (texture.u1 - texture.u0) * across,
                  texture.v0 + (texture.v1 - texture.v0) * down);
  };
  const SDL_Vertex quad[] = {at(texture.left, texture.top), at(texture.right, texture.top),
                             at(texture.right, texture.bottom), at(texture.left, texture.bottom)};
  Queue(Sdl(texture), BlendOf(texture, color), quad, 4, kQuad, 6);
}

void Painter::DrawPart(const Texture& texture, const PixelRect& rect, Color tint, float fraction, bool horizontal) {
  if (!texture.handle || tint.a <= 0) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return;
  ++counts_.pieces;
  // Whole source pixels, as a copy of part of the texture would take them.
  float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  float u0 = texture.u0, v0 = texture.v0, u1 = texture.u1, v1 = texture.v1;
  if (horizontal) {
    // The source is cut at whole pixels and the target is not: 0.26 of a texture 10 wide samples 3
    // pixels, while a rectangle 10 wide is filled to 2.6. At least one pixel is sampled, however
    // small the fraction.
    int pixels = std::max(1, static_cast<int>(std::lround(texture.width * fraction)));
    u1 = u0 + (texture.u1 - texture.u0) * static_cast<float>(pixels) / static_cast<float>(texture.width);
    x1 = rect.x + rect.width * fraction;
  } else {  // fills from the bottom up
    int pixels = std::max(1, static_cast<int>(std::lround(texture.height * fraction)));
    // The bottom edge stays put in both source and target and the top edge moves.
    v0 = v1 - (texture.v1 - texture.v0) * static_cast<float>(pixels) / static_cast<float>(texture.height);
    y0 = y1 - rect.height * fraction;
  }
  SDL_Color color = VertexColor(texture, tint);
  const SDL_Vertex quad[] = {Vertex({x0, y0}, color, u0, v0), Vertex({x1, y0}, color, u1, v0),
                             Vertex({x1, y1}, color, u1, v1), Vertex({x0, y1}, color, u0, v1)};
  Queue(Sdl(texture), BlendOf(texture, color), quad, 4, kQuad, 6);
}

void Painter::Fill(const PixelRect& rect, Color color) {
  if (color.a <= 0) return;
  ++counts_.pieces;
  SDL_Color c = ToSdl(color);
  float x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  const SDL_Vertex quad[] = {Vertex({rect.x, rect.y}, c), Vertex({x1, rect.y}, c), Vertex({x1, y1}, c),
                             Vertex({rect.x, y1}, c)};
  Queue(nullptr, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, quad, 4, kQuad, 6);
}

void Painter::Band(const std::vector<Vec2>& points, float from, float to, Color color) {
  if (points.size() < 2 || color.a <= 0) return;
  // The normals get the larger of the two distances, at least 1: from -3 to 1 passes 3.
  std::vector<Vec2> normals = draw::BandNormals(points, std::max({std::abs(from), std::abs(to), 1.0f}));
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(points.size() * 2);
  indices.reserve((points.size() - 1) * 6);
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vec2 p = points[i], n = normals[i];
    // The offsets are signed distances along the normal, so -3 and 3 straddle the line while 2 and
    // 5 run beside it.
    vertices.push_back(Vertex({p.x + n.x * from, p.y + n.y * from}, c));
    vertices.push_back(Vertex({p.x + n.x * to, p.y + n.y * to}, c));
    if (i == 0) continue;
    // Each point adds two vertices, and each point after the first joins its pair to the one
    // before. For i = 1, a is 0 and the triangles are 0, 1, 2 and 1, 3, 2.
    int a = static_cast<int>(2 * i - 2);
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  ++counts_.pieces;
  Queue(nullptr, SDL_BLENDMODE_BLEND, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
        static_cast<int>(indices.size()));
}

void Painter::Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) {
  if (points.size() < 2) return;
  std::vector<Vec2> normals = draw::BandNormals(points, std::max(headHalfWidth, 1.0f));
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Width and alpha both grow with this: of five points, the third gets half of each. The test
    // for two points above keeps the divisor from being zero.
    float along = static_cast<float>(i) / static_cast<float>(points.size() - 1);  // 0 tail, 1 head
    SDL_Color c = ToSdl(color.WithAlpha(color.a * along));
    float half = headHalfWidth * along;
    Vec2 p = points[i], n = normals[i];
    vertices.push_back(Vertex({p.x + n.x * half, p.y + n.y * half}, c));
    vertices.push_back(Vertex({p.x - n.x * half, p.y - n.y * half}, c));
    if (i == 0) continue;
    int a = static_cast<int>(2 * i - 2);
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  ++counts_.pieces;
  Queue(nullptr, SDL_BLENDMODE_BLEND, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
        static_cast<int>(indices.size()));
}

void Painter::Clip(const PixelRect* rect) {
  // Triangles already queued belong to the old clip, and SDL would apply the new one to them.
  Flush();
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect clip{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
                static_cast<int>(std::ceil(rect->width)), static_cast<int>(std::ceil(rect->height))};
  SDL_RenderSetClipRect(renderer_, &clip);
}

void Painter::BeginFrame() { clearPending_ = true; }

void Painter::ClearIfPending() {
  if (!clearPending_) return;
  // The clear goes to whichever target is current, so DrawLayer saves and restores this flag when
  // it switches targets.
  clearPending_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void Painter::Queue(SDL_Texture* texture, int blendMode, const SDL_Vertex* vertices, int count, const int* indices,
                    int indexCount) {
  ClearIfPending();
  auto blend = static_cast<SDL_BlendMode>(blendMode);
  Batch& batch = *batch_;
  // Only neighbours in drawing order are joined, because later pieces must cover earlier ones. An
  // empty batch takes on any texture and blending.
  if (!batch.indices.empty() && (batch.texture != texture || batch.blend != blend)) Flush();
  batch.texture = texture;
  batch.blend = blend;
  int first = static_cast<int>(batch.vertices.size());
  batch.vertices.insert(batch.vertices.end(), vertices, vertices + count);
  // Each piece numbers its vertices from 0, so they are shifted to where it starts: a second quad
  // becomes 4, 5, 6, 4, 6, 7.
  for (int i = 0; i < indexCount; ++i) batch.indices.push_back(first + indices[i]);
}

void Painter::Flush() {
  Batch& batch = *batch_;
  if (batch.indices.empty()) return;
  // Geometry without a texture blends as the renderer draws, with one as its texture does.
  if (batch.texture)
    SDL_SetTextureBlendMode(batch.texture, batch.blend);
  else
    SDL_SetRenderDrawBlendMode(renderer_, batch.blend);
  SDL_RenderGeometry(renderer_, batch.texture, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                     batch.indices.data(), static_cast<int>(batch.indices.size()));
  // Leaves the renderer's own blend mode at blending after an unblended fill.
  if (!batch.texture && batch.blend != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ++counts_.calls;
  // Clearing keeps the vectors' memory for the next batch.
  batch.vertices.clear();
  batch.indices.clear();
}

void Painter::Cover(SDL_Texture* texture) {
  Flush();
  clearPending_ = false;  // the copy sets every pixel the clear would have
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
  ++counts_.calls;
  ++counts_.pieces;
}

struct Painter::Layer {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::uint64_t signature = 0;
  // The layer owns its texture, so replacing it after a size change frees the old one.
  ~Layer() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

bool Painter::DrawLayer(std::unique_ptr<Layer>& layer, std::uint64_t signature, const std::function<void()>& draw) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (!layer || layer->width != width || layer->height != height) {
    layer = std::make_unique<Layer>();
    layer->width = width;
    layer->height = height;
    layer->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    // Copied pixel for pixel each frame: nearest sampling gives the same pixels as filtering, for less work.
    if (layer->texture) SDL_SetTextureScaleMode(layer->texture, SDL_ScaleModeNearest);
    // The complement always differs from the signature, so a new layer is drawn on its first use.
    layer->signature = ~signature;
  }
  // A layer the renderer could not make stays unmade at this size: every frame draws directly.
  if (!layer->texture) return false;
  if (signature != layer->signature) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Flush();  // what is queued belongs to the target before
    // On failure the old signature stays, so the next call tries again.
    if (SDL_SetRenderTarget(renderer_, layer->texture) != 0) return false;
    // The window's own pending clear is set aside, so that drawing into the layer neither carries
    // it out nor loses it.
    bool windowClearPending = std::exchange(clearPending_, true);  // the layer's own clear, before its first piece
    draw();
    // If `draw` queued nothing, the layer still has to be cleared, as a new target's pixels are
    // undefined.
    ClearIfPending();
    Flush();
    // Back to the target that was set before, which need not be the window, so one layer can be
    // drawn while another is being filled.
    SDL_SetRenderTarget(renderer_, previous);
    clearPending_ = windowClearPending;
    layer->signature = signature;
    ++counts_.layerDraws;
  }
  Cover(layer->texture);
  return true;
}

bool Painter::DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) {
  // The two layers keep separate signatures, so a change in one does not by itself redraw the
  // other.
  return DrawLayer(layer_, signature, draw);
}

bool Painter::DrawCachedBackground(std::uint64_t signature, const std::function<void()>& draw) {
  return DrawLayer(background_, signature, draw);
}

Vec2 Painter::OutputSize() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void Painter::EndFrame() {
  ClearIfPending();  // a frame that drew nothing shows black
  // Before the loop below, which may destroy textures the queue still uses.
  Flush();
  lastFrame_ = counts_;
  counts_ = {};
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // A text last used in frame 10 goes when frame_ reaches 131. If it was packed, its place on
    // the page stays taken until the text atlas is cleared.
    if (frame_ - it->second.lastUsed > kTextFrames) {
      Release(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl
