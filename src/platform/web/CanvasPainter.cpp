/*
 * Draws the game's sprites, balls, shapes, text and polygons on a web canvas by calling JavaScript
 * functions. Pictures are painted or measured on first request, uploaded, and cached under their
 * name or text, rounded size and look; the lookup methods return pointers into those caches, which
 * Draw and DrawPart accept. Failed lookups of sprites, balls and text are cached too, as entries
 * without a handle. EndFrame advances the frame counter that ages text textures, while the other
 * caches last until the destructor releases them.
 */
#include "platform/web/CanvasPainter.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace {

constexpr std::uint64_t kTextFrames = 120;  // a text texture unused this long is dropped

// Each call goes to globalThis.orbWeb.canvas (orb-web.js); a texture is the number it handed out.
// clang-format off
EM_JS(int, orb_canvas_upload, (const std::uint8_t* rgba, int width, int height), {
  return globalThis.orbWeb.canvas.upload(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
// `size` is a byte address, and shifting it by 2 gives the index into the 32-bit heap view:
// address 4096 is element 1024. Width goes there and height into the next element.
EM_JS(int, orb_canvas_text, (const char* text, int pixels, int bold, int wrapWidth, int* size), {
  const made = globalThis.orbWeb.canvas.text(UTF8ToString(text), pixels, bold != 0, wrapWidth);
  HEAP32[size >> 2] = made.width;
  HEAP32[(size >> 2) + 1] = made.height;
  return made.id;
});
EM_JS(void, orb_canvas_release, (int id), { globalThis.orbWeb.canvas.release(id); });
EM_JS(void, orb_canvas_draw, (int id, float x, float y, float width, float height, float degrees, float r, float g,
                              float b, float a, int flipX, int flipY), {
  globalThis.orbWeb.canvas.draw(id, x, y, width, height, degrees, r, g, b, a, flipX != 0, flipY != 0);
});
// The s-values select a rectangle in the texture's pixels, the next four place it on the canvas.
EM_JS(void, orb_canvas_draw_part, (int id, float sx, float sy, float sw, float sh, float x, float y, float width,
                                   float height, float r, float g, float b, float a), {
  globalThis.orbWeb.canvas.drawPart(id, sx, sy, sw, sh, x, y, width, height, r, g, b, a);
});
EM_JS(void, orb_canvas_fill, (float x, float y, float width, float height, float r, float g, float b, float a), {
  globalThis.orbWeb.canvas.fill(x, y, width, height, r, g, b, a);
});
// `count` is in points of two floats each, so the view spans count * 2 elements. It is a window on
// the module's memory, not a copy, and the caller's array may be gone after the call.
EM_JS(void, orb_canvas_polygon, (const float* points, int count, float r, float g, float b, float a), {
  globalThis.orbWeb.canvas.polygon(HEAPF32.subarray(points >> 2, (points >> 2) + count * 2), r, g, b, a);
});
EM_JS(void, orb_canvas_clip, (int on, float x, float y, float width, float height), {
  globalThis.orbWeb.canvas.clip(on != 0, x, y, width, height);
});
EM_JS(void, orb_canvas_layer, (int redraw), { globalThis.orbWeb.canvas.layer(redraw != 0); });
EM_JS(void, orb_canvas_layer_done, (), { globalThis.orbWeb.canvas.layerDone(); });
EM_JS(void, orb_canvas_size, (int* size), {
  const [width, height] = globalThis.orbWeb.canvas.size();
  HEAP32[size >> 2] = width;
  HEAP32[(size >> 2) + 1] = height;
});
// clang-format on

int Id(const eng::draw::Texture& texture) { return static_cast<int>(reinterpret_cast<std::intptr_t>(texture.handle)); }

// The number travels inside the pointer and is never dereferenced here; number 0 becomes null,
// which means no texture throughout this class.
void* Handle(int id) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }

}  // namespace

namespace eng::web {

CanvasPainter::CanvasPainter(const ArtSource& art, CanvasPainterSettings settings) : art_(art), settings_(settings) {}

CanvasPainter::~CanvasPainter() {
  for (auto& [key, texture] : sprites_) Release(texture);
  for (auto& [key, ball] : balls_)
    for (const draw::Texture* part : {&ball.body, &ball.turning}) Release(*part);
  for (auto& [key, texture] : shapes_) Release(texture);
  for (auto& [key, text] : texts_) Release(text.texture);
}

void CanvasPainter::Release(const draw::Texture& texture) {
  if (texture.handle) orb_canvas_release(Id(texture));
}

// The message names the picture but not its size, so a missing sprite asked for in several sizes
// is still logged once.
void CanvasPainter::WarnOnce(const std::string& what) {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Warning("art: " + what);
}

// An empty image keeps its dimensions but gets no handle, which the drawing methods skip.
draw::Texture CanvasPainter::Upload(const art::Image& image, bool tinted) {
  draw::Texture result{nullptr, image.width, image.height, tinted};
  if (image.width <= 0 || image.height <= 0) return result;
  result.handle = Handle(orb_canvas_upload(image.rgba.data(), image.width, image.height));
  return result;
}

const draw::Texture* CanvasPainter::Sprite(std::string_view name, float width, float height) {
  int w = draw::QuantizedPixels(width), h = draw::QuantizedPixels(height);
  auto key = std::make_tuple(std::string(name), w, h);
  // An entry without a handle records an earlier failure: it returns null at once instead of
  // painting again.
  if (auto found = sprites_.find(key); found != sprites_.end()) return found->second.handle ? &found->second : nullptr;
  std::optional<art::Sprite> painted = art_.PaintSprite(name, w, h);
  if (!painted) WarnOnce("no sprite \"" + std::string(name) + "\"");
  draw::Texture texture = painted ? Upload(painted->image, painted->tinted) : draw::Texture{};
  auto [at, inserted] = sprites_.emplace(std::move(key), texture);
  return at->second.handle ? &at->second : nullptr;
}

const draw::BallTextures* CanvasPainter::Ball(const Material& material, float pixels) {
  int size = draw::QuantizedPixels(pixels);
  // The symbols setting is part of the key because it changes the painted picture; a ball painted
  // with it must not serve a request without it.
  auto key = std::make_tuple(material.name, draw::PackedColor(material.color), size, settings_.colourSymbols);
  if (auto found = balls_.find(key); found != balls_.end()) return found->second.body.handle ? &found->second : nullptr;
  std::optional<art::BallLook> look = art_.PaintBall(material.name, material.color, size, settings_.colourSymbols);
  if (!look) WarnOnce("no ball material \"" + material.name + "\"");
  draw::BallTextures textures;
  // Gloss is flattened onto the body into one texture, while the turning part stays separate so it
  // can be drawn at its own angle.
  if (look) textures = {Upload(draw::Over(look->body, look->gloss), false), Upload(look->turning, false)};
  auto [at, inserted] = balls_.emplace(std::move(key), textures);
  return at->second.body.handle ? &at->second : nullptr;
}

const draw::Texture* CanvasPainter::Shape(art::Shape shape, float pixels) {
  int size = draw::QuantizedPixels(pixels);
  auto key = std::make_pair(static_cast<int>(shape), size);
  if (auto found = shapes_.find(key); found != shapes_.end()) return &found->second;
  // Shapes are uploaded as tinted, so one texture per shape and size serves every colour.
  return &shapes_.emplace(key, Upload(art::PaintShape(shape, size), true)).first->second;
}

// The returned pointer must not be kept across frames, since EndFrame may erase its entry.
const draw::Texture* CanvasPainter::Text(std::string_view text, float pixels, bool bold, int wrapWidth) {
  if (text.empty()) return nullptr;
  // 20 pixels become a font size of 17; 3 pixels round to 3 and are raised to 4.
  int size = std::clamp(static_cast<int>(std::lround(pixels * 0.85f)), 4, 400);
  auto key = std::make_tuple(std::string(text), size, bold, wrapWidth);
  if (auto found = texts_.find(key); found != texts_.end()) {
    // A hit renews the entry's age, so text drawn every frame is never dropped.
    found->second.lastUsed = frame_;
    return found->second.texture.handle ? &found->second.texture : nullptr;
  }
  int made[2] = {0, 0};
  // The key's string is passed because a string_view need not end in a zero byte, which
  // UTF8ToString looks for.
  int id = orb_canvas_text(std::get<0>(key).c_str(), size, bold, wrapWidth, made);
  draw::Texture texture{id > 0 ? Handle(id) : nullptr, made[0], made[1], true};
  auto [at, inserted] = texts_.emplace(std::move(key), CachedText{texture, frame_});
  return at->second.texture.handle ? &at->second.texture : nullptr;
}

void CanvasPainter::Draw(const draw::Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX,
                         bool flipY) {
  if (!texture.handle || tint.a <= 0) return;
  // An untinted texture keeps its own colours: only the tint's alpha applies.
  Color c = texture.tinted ? tint : Color{1, 1, 1, tint.a};
  orb_canvas_draw(Id(texture), center.x, center.y, size.x, size.y, degrees, c.r, c.g, c.b, c.a, flipX, flipY);
}

void CanvasPainter::DrawPart(const draw::Texture& texture, const draw::PixelRect& rect, Color tint, float fraction,
                             bool horizontal) {
  if (!texture.handle || tint.a <= 0) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return;
  Color c = texture.tinted ? tint : Color{1, 1, 1, tint.a};
  auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
  // Source and target are cut by the same fraction, so the picture is revealed rather than
  // squeezed. Filling upwards at 0.25, a texture 80 high is read from row 60 for 20 rows, and a
  // target 100 high at y 10 is drawn from y 85 for 25.
  if (horizontal)
    orb_canvas_draw_part(Id(texture), 0, 0, w * fraction, h, rect.x, rect.y, rect.width * fraction, rect.height, c.r,
                         c.g, c.b, c.a);
  else  // fills from the bottom up
    orb_canvas_draw_part(Id(texture), 0, h * (1 - fraction), w, h * fraction, rect.x,
                         rect.y + rect.height * (1 - fraction), rect.width, rect.height * fraction, c.r, c.g, c.b, c.a);
}

void CanvasPainter::Fill(const draw::PixelRect& rect, Color color) {
  if (color.a <= 0) return;
  orb_canvas_fill(rect.x, rect.y, rect.width, rect.height, color.r, color.g, color.b, color.a);
}

void CanvasPainter::Band(const std::vector<Vec2>& points, float from, float to, Color color) {
  if (points.size() < 2 || color.a <= 0) return;
  // The limit passed is the larger offset in magnitude, at least 1: offsets -3 and 5 give 5.
  std::vector<Vec2> normals = draw::BandNormals(points, std::max({std::abs(from), std::abs(to), 1.0f}));
  // One outline: along the `from` edge, then back along the `to` edge.
  std::vector<float> outline;
  // Each point adds one corner per edge, two floats each: 10 points make 40 floats, a polygon of
  // 20 corners.
  outline.reserve(points.size() * 4);
  for (std::size_t i = 0; i < points.size(); ++i) {
    outline.push_back(points[i].x + normals[i].x * from);
    outline.push_back(points[i].y + normals[i].y * from);
  }
  // Walking back keeps the two edges joined end to end as one outline. The test runs before the
  // decrement, so index 0 is included and the unsigned counter never wraps inside the body.
  for (std::size_t i = points.size(); i-- > 0;) {
    outline.push_back(points[i].x + normals[i].x * to);
    outline.push_back(points[i].y + normals[i].y * to);
  }
  orb_canvas_polygon(outline.data(), static_cast<int>(outline.size() / 2), color.r, color.g, color.b, color.a);
}

void CanvasPainter::Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) {
  if (points.size() < 2) return;
  std::vector<Vec2> normals = draw::BandNormals(points, std::max(headHalfWidth, 1.0f));
  // A quad per segment, its alpha and width those of its head end: the canvas fills a path in one colour.
  for (std::size_t i = 1; i < points.size(); ++i) {
    // With five points the segments get 0.25, 0.5, 0.75 and 1 of the alpha. At least two points
    // are guaranteed above, so the divisor is never zero.
    float along = static_cast<float>(i) / static_cast<float>(points.size() - 1);  // 0 tail, 1 head
    float before = static_cast<float>(i - 1) / static_cast<float>(points.size() - 1);
    Vec2 p = points[i - 1], q = points[i], m = normals[i - 1], n = normals[i];
    float hp = headHalfWidth * before, hq = headHalfWidth * along;
    // Corners run along one side and back along the other; at the tail `hp` is 0, so the first
    // quad narrows to a point.
    float quad[8] = {p.x + m.x * hp, p.y + m.y * hp, q.x + n.x * hq, q.y + n.y * hq,
                     q.x - n.x * hq, q.y - n.y * hq, p.x - m.x * hp, p.y - m.y * hp};
    orb_canvas_polygon(quad, 4, color.r, color.g, color.b, color.a * along);
  }
}

void CanvasPainter::Clip(const draw::PixelRect* rect) {
  if (!rect)
    orb_canvas_clip(0, 0, 0, 0, 0);
  else
    orb_canvas_clip(1, rect->x, rect->y, rect->width, rect->height);
}

// The signature must change whenever the layer's picture would, or the old picture stays.
bool CanvasPainter::DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) {
  // `layerDrawn_` forces the first drawing even if the signature equals the member's initial
  // value.
  bool redraw = !layerDrawn_ || signature != layerSignature_;
  orb_canvas_layer(redraw);
  if (redraw) {
    draw();
    orb_canvas_layer_done();
    // Stored only after drawing, so if `draw` throws, the next call draws again.
    layerSignature_ = signature;
    layerDrawn_ = true;
  }
  return true;
}

Vec2 CanvasPainter::OutputSize() const {
  int size[2] = {1, 1};
  orb_canvas_size(size);
  return {static_cast<float>(size[0]), static_cast<float>(size[1])};
}

// Call once per frame: text ages only by this counter. Text last used at frame 10 survives through
// 130 and is released when the counter reaches 131.
void CanvasPainter::EndFrame() {
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextFrames) {
      Release(it->second.texture);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::web
