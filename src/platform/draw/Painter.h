#pragma once
// What a backend draws the world with (the scene renderer asks it): textures made once from the art
// source's pictures and from text, quads, bands along polylines, rectangles and a cached background layer,
// all in window pixels with the origin top-left. The desktop's is SDL's renderer (sdl/window), the
// browser's a canvas (web/).
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"
#include "platform/sdl/art/Art.h"
#include "platform/sdl/art/ArtSource.h"

namespace eng::draw {

// A texture of the backend's own (`handle`), its size in pixels and how it is drawn.
struct Texture {
  void* handle = nullptr;
  int width = 0, height = 0;
  bool tinted = true;
  bool opaque = false;                   // every pixel opaque: drawn without blending when its tint is
  bool packed = false;                   // lies in a shared page (an atlas) the painter owns
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the picture's part of `handle`
  // The part of the picture, as fractions of its width and height, outside which it is clear: a quad
  // drawn over that part only shows the same for fewer pixels.
  float left = 0, top = 0, right = 1, bottom = 1;
};

// A ball's lit body with its gloss, and the part that turns as it rolls.
struct BallTextures {
  Texture body, turning;
};

// A rectangle in window pixels, top-left origin.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Painter {
 public:
  virtual ~Painter() = default;

  virtual const ArtSource& art() const = 0;

  // --- textures; null when the art does not know the name (said once)
  virtual const Texture* Sprite(std::string_view name, float width, float height) = 0;
  virtual const BallTextures* Ball(const Material& material, float pixels) = 0;
  virtual const Texture* Shape(art::Shape shape, float pixels) = 0;
  // Text on one line, or wrapped to `wrapWidth` pixels when it is given; null for empty text or no font.
  virtual const Texture* Text(std::string_view text, float pixels, bool bold, int wrapWidth = 0) = 0;

  // --- drawing, window pixels
  // A texture centred at `center`, turned `degrees` counter-clockwise, tinted when the texture is.
  virtual void Draw(const Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX = false,
                    bool flipY = false) = 0;
  void DrawIn(const Texture& texture, const PixelRect& rect, Color tint) {
    Draw(texture, {rect.x + rect.width / 2, rect.y + rect.height / 2}, {rect.width, rect.height}, 0, tint);
  }
  // Part of a texture: the fraction [from, to] of its width or height (a filled bar).
  virtual void DrawPart(const Texture& texture, const PixelRect& rect, Color tint, float fraction, bool horizontal) = 0;
  virtual void Fill(const PixelRect& rect, Color color) = 0;
  // The band between two offsets (pixels, left of the direction of travel positive) along a polyline.
  virtual void Band(const std::vector<Vec2>& points, float from, float to, Color color) = 0;
  // A ribbon whose half width and alpha fall from the head (last point) to the tail (first point).
  virtual void Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) = 0;
  virtual void Clip(const PixelRect* rect) = 0;

  // The whole window as `draw` last drew it while `signature` stays the same, drawn again by `draw` into
  // the layer when it changes; false when the backend keeps no layer (the caller then draws directly).
  virtual bool DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) = 0;
  // Within the cached layer's `draw`: the background alone, kept in a layer of its own, so that the cached
  // layer is drawn anew over it without drawing the background again; false when the backend keeps no such
  // layer (the caller then draws the background itself).
  virtual bool DrawCachedBackground(std::uint64_t signature, const std::function<void()>& draw) {
    (void)signature, (void)draw;
    return false;
  }
  // The whole window or page in pixels, bands beside the board included.
  virtual Vec2 OutputSize() const = 0;

  // Forgets text textures unused for a while, so that changing numbers do not pile up.
  virtual void EndFrame() = 0;
};

// Pixel sizes round up to a step, so that a growing or shrinking object reuses a few textures.
int QuantizedPixels(float pixels);
// A colour as 0xRRGGBBAA, for texture keys.
std::uint32_t PackedColor(Color color);
// `top` over `bottom`, straight alpha: the ball's gloss baked into its body, one quad fewer per ball.
art::Image Over(art::Image bottom, const art::Image& top);
// Unit normals of a polyline, each from the direction between the points about `reach` pixels behind and
// ahead: a wide band follows the path's course, and a small wiggle of a smoothed path does not fold its edges.
std::vector<Vec2> BandNormals(const std::vector<Vec2>& points, float reach);

}  // namespace eng::draw
