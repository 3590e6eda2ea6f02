// The particle shapes, white so that each particle's colour tints them.
#include <cmath>
#include <vector>

#include "platform/sdl/art/Art.h"
#include "platform/sdl/art/Paint.h"
#include "platform/sdl/art/Shapes.h"

namespace eng::art {

// Paints one particle shape by working out, for each pixel in the unit frame, an opacity for plain
// white. Soft shapes fade with the distance from a centre, while the shard and the star take
// theirs from a polygon's signed distance. A size of zero or less gives an empty image.
Image PaintShape(Shape shape, int pixels) {
  if (pixels <= 0) return {};
  static const std::vector<Vec2> shard{{0, -0.95f}, {0.36f, -0.15f}, {0.24f, 0.78f}, {-0.28f, 0.6f}, {-0.4f, -0.22f}};
  static const std::vector<Vec2> spark = StarPoints(4, 0.97f, 0.12f);
  constexpr Vec2 kLumps[] = {{0, 0.1f}, {-0.35f, 0.2f}, {0.35f, 0.15f}, {-0.15f, -0.3f}, {0.2f, -0.25f}};
  constexpr float kLumpRadius[] = {0.6f, 0.45f, 0.45f, 0.45f, 0.42f};
  UnitFrame frame(pixels);
  Canvas canvas(pixels, pixels);
  canvas.Layer([&](int x, int y) -> Rgba {
    Vec2 p = frame.At(x, y);
    float r = Length(p);
    switch (shape) {
      case Shape::Disc:
        return Grey(1, Smoothstep(1, 0.7f, r + frame.pixel * 0.5f));
      case Shape::Ring:
        // Full strength within 0.02 of radius 0.89, gone at 0.085, so the stroke ends at 0.975,
        // inside the image.
        return Grey(1, Smoothstep(0.085f, 0.02f, std::abs(r - 0.89f)));
      case Shape::Shard: {
        float d = PolygonDistance(p, shard);
        // The rim is opaque and the inside falls to 0.7 from a depth of 0.2 on.
        return Grey(1, Cover(d, frame.pixel) * (0.7f + 0.3f * Smoothstep(-0.2f, -0.02f, d)));
      }
      case Shape::Puff: {
        float a = 0;
        for (std::size_t i = 0; i < std::size(kLumps); ++i)
          a = std::max(a, Smoothstep(kLumpRadius[i], kLumpRadius[i] * 0.2f, Length(p - kLumps[i])));
        return Grey(1, 0.9f * a);
      }
      case Shape::Spark:
        return Grey(1, std::max(Cover(PolygonDistance(p, spark), frame.pixel), Smoothstep(0.6f, 0, r) * 0.7f));
    }
    return {};
  });
  return canvas.ToImage();
}

}  // namespace eng::art
