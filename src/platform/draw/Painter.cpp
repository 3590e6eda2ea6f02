/*
 * Does the arithmetic behind painting: rounding sizes and packing colours for texture keys, baking
 * one picture onto another, and finding the normals along a polyline. The functions keep no state
 * and do not call each other.
 */
#include "platform/draw/Painter.h"

#include <algorithm>
#include <cmath>

namespace eng::draw {

int QuantizedPixels(float pixels) {
  int size = std::max(1, static_cast<int>(std::ceil(pixels)));
  // Steps are 2 up to 32 pixels, 8 up to 128 and 32 beyond: 33 becomes 40 and 129 becomes 160.
  int step = size <= 32 ? 2 : size <= 128 ? 8 : 32;
  return (size + step - 1) / step * step;
}

std::uint32_t PackedColor(Color color) {
  auto channel = [](float value) { return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  return channel(color.r) << 24 | channel(color.g) << 16 | channel(color.b) << 8 | channel(color.a);
}

art::Image Over(art::Image bottom, const art::Image& top) {
  if (top.width != bottom.width || top.height != bottom.height) return bottom;
  for (std::size_t i = 0; i + 3 < bottom.rgba.size(); i += 4) {
    float ta = top.rgba[i + 3] / 255.0f, ba = bottom.rgba[i + 3] / 255.0f;
    float a = ta + ba * (1 - ta);
    // Both pixels are clear: skipping them avoids dividing by zero below.
    if (a <= 0) continue;
    for (std::size_t c = 0; c < 3; ++c)
      bottom.rgba[i + c] =
          static_cast<std::uint8_t>(std::lround((top.rgba[i + c] * ta + bottom.rgba[i + c] * ba * (1 - ta)) / a));
    bottom.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
  }
  return bottom;
}

std::vector<Vec2> BandNormals(const std::vector<Vec2>& points, float reach) {
  std::vector<float> along(points.size(), 0);
  for (std::size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  std::vector<Vec2> normals(points.size());
  Vec2 last{0, 0};
  std::size_t behind = 0, ahead = 0;
  // `behind` and `ahead` move forward only, so the walk stays linear. With points 10 pixels apart
  // in a line and a reach of 15, point 5 takes its direction from point 3 to point 7.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (behind < i && along[i] - along[behind + 1] >= reach) ++behind;
    if (ahead < i) ahead = i;
    while (ahead + 1 < points.size() && along[ahead] - along[i] < reach) ++ahead;
    Vec2 d{points[ahead].x - points[behind].x, points[ahead].y - points[behind].y};
    float length = std::hypot(d.x, d.y);
    // Where the two points nearly coincide, the last normal is kept.
    if (length > 1e-3f) last = {d.y / length, -d.x / length};
    normals[i] = last;
  }
  // Leading points that had no direction yet take the first normal found after them.
  for (std::size_t i = points.size(); i-- > 1;)
    if (normals[i - 1].x == 0 && normals[i - 1].y == 0) normals[i - 1] = normals[i];
  return normals;
}

}  // namespace eng::draw
