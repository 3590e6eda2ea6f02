#include "platform/sdl/window/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace eng::sdl {
namespace {

constexpr std::uint64_t kTextFrames = 120;  // a text texture unused this long is dropped

SDL_Texture* Sdl(const Texture& texture) { return static_cast<SDL_Texture*>(texture.handle); }

SDL_Color ToSdl(Color color) {
  auto channel = [](float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void Tint(SDL_Texture* texture, const Texture& info, Color tint) {
  SDL_Color c = ToSdl(info.tinted ? tint : Color{1, 1, 1, tint.a});
  if (info.opaque) SDL_SetTextureBlendMode(texture, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
}

SDL_Vertex Vertex(Vec2 at, SDL_Color color) { return {{at.x, at.y}, color, {0, 0}}; }

}  // namespace

Painter::Painter(SDL_Renderer* renderer, const ArtSource& art, PainterSettings settings)
    : renderer_(renderer), art_(art), settings_(std::move(settings)) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    fontsMissing_ = true;
    Log::Warning(std::string("text: cannot start the font engine: ") + TTF_GetError());
  }
}

Painter::~Painter() {
  for (auto& [key, texture] : sprites_) SDL_DestroyTexture(Sdl(texture));
  for (auto& [key, ball] : balls_)
    for (Texture* part : {&ball.body, &ball.turning}) SDL_DestroyTexture(Sdl(*part));
  for (auto& [key, texture] : shapes_) SDL_DestroyTexture(Sdl(texture));
  for (auto& [key, text] : texts_) SDL_DestroyTexture(Sdl(text.texture));
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (TTF_WasInit()) TTF_Quit();
}

void Painter::SetColourSymbols(bool on) {
  if (on == settings_.colourSymbols) return;
  settings_.colourSymbols = on;
  for (auto& [key, ball] : balls_)
    for (Texture* part : {&ball.body, &ball.turning}) SDL_DestroyTexture(Sdl(*part));
  balls_.clear();
}

void Painter::WarnOnce(const std::string& what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Warning("art: " + what);
}

Texture Painter::Upload(const art::Image& image, bool tinted) {
  Texture result{nullptr, image.width, image.height, tinted};
  if (image.width <= 0 || image.height <= 0) return result;
  result.handle =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!result.handle) return result;
  SDL_UpdateTexture(Sdl(result), nullptr, image.rgba.data(), image.width * 4);
  // A fully opaque image (a play field) is copied without blending, which is cheaper per pixel.
  bool opaque = true;
  for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
  result.opaque = opaque;
  SDL_SetTextureBlendMode(Sdl(result), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return result;
}

const Texture* Painter::Sprite(std::string_view name, float width, float height) {
  int w = draw::QuantizedPixels(width), h = draw::QuantizedPixels(height);
  auto key = std::make_tuple(std::string(name), w, h);
  if (auto found = sprites_.find(key); found != sprites_.end()) return found->second.handle ? &found->second : nullptr;
  std::optional<art::Sprite> painted = art_.PaintSprite(name, w, h);
  if (!painted) WarnOnce("no sprite \"" + std::string(name) + "\"");
  Texture texture = painted ? Upload(painted->image, painted->tinted) : Texture{};
  auto [at, inserted] = sprites_.emplace(std::move(key), texture);
  return at->second.handle ? &at->second : nullptr;
}

const BallTextures* Painter::Ball(const Material& material, float pixels) {
  int size = draw::QuantizedPixels(pixels);
  auto key = std::make_tuple(material.name, draw::PackedColor(material.color), size, settings_.colourSymbols);
  if (auto found = balls_.find(key); found != balls_.end()) return found->second.body.handle ? &found->second : nullptr;
  std::optional<art::BallLook> look = art_.PaintBall(material.name, material.color, size, settings_.colourSymbols);
  if (!look) WarnOnce("no ball material \"" + material.name + "\"");
  BallTextures textures;
  if (look) textures = {Upload(draw::Over(look->body, look->gloss), false), Upload(look->turning, false)};
  auto [at, inserted] = balls_.emplace(std::move(key), textures);
  return at->second.body.handle ? &at->second : nullptr;
}

const Texture* Painter::Shape(art::Shape shape, float pixels) {
  int size = draw::QuantizedPixels(pixels);
  auto key = std::make_pair(static_cast<int>(shape), size);
  if (auto found = shapes_.find(key); found != shapes_.end()) return &found->second;
  return &shapes_.emplace(key, Upload(art::PaintShape(shape, size), true)).first->second;
}

TTF_Font* Painter::Font(int pixels, bool bold) {
  auto key = std::make_pair(pixels, bold);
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
    SDL_Surface* surface = wrapped ? TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), {255, 255, 255, 255}, wrapWidth)
                                   : TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
    if (surface) {
      texture = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, true};
      SDL_FreeSurface(surface);
    }
  }
  auto [at, inserted] = texts_.emplace(std::move(key), CachedText{texture, frame_});
  return at->second.texture.handle ? &at->second.texture : nullptr;
}

void Painter::Draw(const Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX, bool flipY) {
  if (!texture.handle || tint.a <= 0) return;
  Tint(Sdl(texture), texture, tint);
  SDL_FRect target{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, Sdl(texture), nullptr, &target, -degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Painter::DrawPart(const Texture& texture, const PixelRect& rect, Color tint, float fraction, bool horizontal) {
  if (!texture.handle || tint.a <= 0) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return;
  Tint(Sdl(texture), texture, tint);
  SDL_Rect source{0, 0, texture.width, texture.height};
  SDL_FRect target{rect.x, rect.y, rect.width, rect.height};
  if (horizontal) {
    source.w = std::max(1, static_cast<int>(std::lround(texture.width * fraction)));
    target.w = rect.width * fraction;
  } else {  // fills from the bottom up
    source.h = std::max(1, static_cast<int>(std::lround(texture.height * fraction)));
    source.y = texture.height - source.h;
    target.h = rect.height * fraction;
    target.y = rect.y + rect.height - target.h;
  }
  SDL_RenderCopyF(renderer_, Sdl(texture), &source, &target);
}

void Painter::Fill(const PixelRect& rect, Color color) {
  if (color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_FRect target{rect.x, rect.y, rect.width, rect.height};
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &target);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::Band(const std::vector<Vec2>& points, float from, float to, Color color) {
  if (points.size() < 2 || color.a <= 0) return;
  std::vector<Vec2> normals = draw::BandNormals(points, std::max({std::abs(from), std::abs(to), 1.0f}));
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(points.size() * 2);
  indices.reserve((points.size() - 1) * 6);
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vec2 p = points[i], n = normals[i];
    vertices.push_back(Vertex({p.x + n.x * from, p.y + n.y * from}, c));
    vertices.push_back(Vertex({p.x + n.x * to, p.y + n.y * to}, c));
    if (i == 0) continue;
    int a = static_cast<int>(2 * i - 2);
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Painter::Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) {
  if (points.size() < 2) return;
  std::vector<Vec2> normals = draw::BandNormals(points, std::max(headHalfWidth, 1.0f));
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (std::size_t i = 0; i < points.size(); ++i) {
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
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Painter::Clip(const PixelRect* rect) {
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect clip{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
                static_cast<int>(std::ceil(rect->width)), static_cast<int>(std::ceil(rect->height))};
  SDL_RenderSetClipRect(renderer_, &clip);
}

struct Painter::Layer {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  std::uint64_t signature = 0;
  ~Layer() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

bool Painter::DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (!layer_ || layer_->width != width || layer_->height != height) {
    layer_ = std::make_unique<Layer>();
    layer_->width = width;
    layer_->height = height;
    layer_->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!layer_->texture) return false;
    layer_->signature = ~signature;
  }
  if (signature != layer_->signature) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, layer_->texture) != 0) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    draw();
    SDL_SetRenderTarget(renderer_, previous);
    layer_->signature = signature;
  }
  SDL_SetTextureBlendMode(layer_->texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, layer_->texture, nullptr, nullptr);
  return true;
}

void Painter::EndFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextFrames) {
      SDL_DestroyTexture(Sdl(it->second.texture));
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl
