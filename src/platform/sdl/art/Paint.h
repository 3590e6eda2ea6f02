#pragma once
// The painting kit every sprite is made with: straight-alpha colours, a premultiplied float canvas that
// composites "over", and coverage from signed distances so that every edge is anti-aliased analytically.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"
#include "platform/sdl/art/Art.h"

namespace eng::art {

inline constexpr float kPi = 3.14159265358979f;

// A straight (not premultiplied) colour; alpha is the paint's opacity times its coverage.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }
inline Rgba Grey(float level, float alpha = 1) { return {level, level, level, alpha}; }
inline Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
inline Rgba Scaled(Rgba c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Brighter toward white for amounts above 1, darker toward black below it; alpha kept.
inline Rgba Lit(Rgba c, float amount) {
  if (amount <= 1) return Scaled(c, amount);
  Rgba white{1, 1, 1, c.a};
  return Mix(c, white, std::min(amount - 1, 1.0f));
}

// `over` composited over `under`, both straight.
inline Rgba Over(Rgba under, Rgba over) {
  float a = over.a + under.a * (1 - over.a);
  if (!(a > 0)) return {};
  auto channel = [&](float o, float u) { return (o * over.a + u * under.a * (1 - over.a)) / a; };
  return {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b), a};
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smoothstep(float edge0, float edge1, float v) {
  float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
// How much of a pixel lies inside a shape whose signed distance (negative inside) is `distance`,
// both measured in the same units as `pixel`, the width of one pixel.
inline float Cover(float distance, float pixel) { return Clamp01(0.5f - distance / pixel); }
// A soft edge `softness` wide, centred on the shape's border.
inline float Soft(float distance, float softness) { return Clamp01(0.5f - distance / softness); }

// Integer hash to a float in [0, 1): deterministic noise for patterns and particles.
inline float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Maps pixels to a unit frame: the centre is (0, 0), the edges at -1 and 1, y downward. A canvas that is
// not square stretches the frame, as a square sprite drawn into a longer rectangle would be.
struct UnitFrame {
  float halfX, halfY;  // pixels per unit
  float pixel;         // one pixel in units, along the shorter side
  explicit UnitFrame(int pixels) : UnitFrame(pixels, pixels) {}
  UnitFrame(int width, int height)
      : halfX(std::max(width, 1) * 0.5f), halfY(std::max(height, 1) * 0.5f), pixel(1.0f / std::min(halfX, halfY)) {}
  Vec2 At(int x, int y) const { return {(x + 0.5f) / halfX - 1, (y + 0.5f) / halfY - 1}; }
};

// A premultiplied float canvas: layers are composited over what is already there.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(std::max(width, 0)),
        height_(std::max(height, 0)),
        pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

  int width() const { return width_; }
  int height() const { return height_; }

  void Over(int x, int y, Rgba c) {
    if (c.a <= 0) return;
    float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    float a = std::min(c.a, 1.0f), keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
  }

  // Composites `paint(x, y)` (a straight colour) over every pixel of the canvas.
  template <class PaintAt>
  void Layer(PaintAt paint) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) Over(x, y, paint(x, y));
  }

  Image ToImage() const;

 private:
  int width_, height_;
  std::vector<float> pixels_;
};

// An image painted from layers, each a function of the point in the unit frame and the pixel's width
// that gives a straight colour; later layers are composited over earlier ones.
template <class... Layers>
Image PaintLayers(int width, int height, Layers... layers) {
  UnitFrame frame(width, height);
  Canvas canvas(width, height);
  (canvas.Layer([&](int x, int y) { return layers(frame.At(x, y), frame.pixel); }), ...);
  return canvas.ToImage();
}

// An image of the size, fully transparent.
inline Image Transparent(int width, int height) {
  Image image;
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  return image;
}

}  // namespace eng::art
