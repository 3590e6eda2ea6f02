/*
 * Measures how far a point lies from a shape's border, negative inside, so that painters can turn
 * the result into edge coverage. Angles are in radians and y points down, which is why the stars
 * and polygons start at minus a quarter turn to have their first corner at the top. The corner
 * lists built at the end suit PolygonDistance, which the teardrop also uses for its cone.
 */
#include "platform/sdl/art/Shapes.h"

#include <algorithm>
#include <array>

#include "platform/sdl/art/Paint.h"

namespace eng::art {

float RoundedBoxDistance(Vec2 p, Vec2 half, float corner) {
  float qx = std::abs(p.x) - half.x + corner;
  float qy = std::abs(p.y) - half.y + corner;
  float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  // The second term counts only inside, where both q values are negative and the nearer side
  // decides. For half (1, 0.5), corner 0.2 and p (1, 0), q is (0.2, -0.3), giving 0.2 + 0 - 0.2 =
  // 0, on the border.
  return outside + std::min(std::max(qx, qy), 0.0f) - corner;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  Vec2 pa = p - a, ba = b - a;
  float along = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f), 0.0f, 1.0f);
  return Length(pa - ba * along) - halfWidth;
}

float ArcDistance(Vec2 p, float radius, float from, float to, float halfWidth) {
  float angle = std::atan2(p.y, p.x);
  float span = to - from;
  // Adding two full turns keeps fmod's argument positive for any start up to 3 pi. From 0.75 pi, a
  // point at -0.75 pi comes out 0.5 pi into the sweep.
  float into = std::fmod(angle - from + 4 * kPi, 2 * kPi);
  if (into <= span) return std::abs(Length(p) - radius) - halfWidth;
  Vec2 start{std::cos(from) * radius, std::sin(from) * radius};
  Vec2 end{std::cos(to) * radius, std::sin(to) * radius};
  // Beyond the sweep the nearer end point decides, which rounds the caps.
  return std::min(Length(p - start), Length(p - end)) - halfWidth;
}

float EllipseDistance(Vec2 p, Vec2 radii) {
  Vec2 scaled{p.x / radii.x, p.y / radii.y};
  float k = Length(scaled);
  // At the centre the gradient below would divide by zero; the border is the shorter radius away.
  if (k < 1e-6f) return -std::min(radii.x, radii.y);
  // The scaled distance divided by the gradient's length approximates the true one.
  Vec2 gradient{scaled.x / (radii.x * k), scaled.y / (radii.y * k)};
  return (k - 1) / std::max(Length(gradient), 1e-6f);
}

float PolygonDistance(Vec2 p, std::span<const Vec2> v) {
  float nearest = Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vec2 edge = v[j] - v[i], w = p - v[i];
    float along = std::clamp(Dot(w, edge) / std::max(Dot(edge, edge), 1e-12f), 0.0f, 1.0f);
    Vec2 off = w - edge * along;
    nearest = std::min(nearest, Dot(off, off));
    // Even-odd crossing of a ray to the right tells inside from outside.
    bool below = v[i].y <= p.y, belowPrev = v[j].y <= p.y;
    // The ends lie on different sides of the ray, so their y values differ and the division below
    // is defined. Counting an equal y as below makes a shared corner cross once.
    if (below != belowPrev) {
      float crossX = v[i].x + (p.y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y);
      if (p.x < crossX) inside = !inside;
    }
  }
  float distance = std::sqrt(nearest);
  return inside ? -distance : distance;
}

float TeardropDistance(Vec2 p, Vec2 centre, float radius, Vec2 toward) {
  constexpr float kTipOverRadius = 1.85f;
  constexpr float kSine = 1 / kTipOverRadius;
  const float cosine = std::sqrt(1 - kSine * kSine);
  // The cone's sides touch the circle where its radius meets them at a right angle.
  Vec2 across{-toward.y, toward.x};
  Vec2 back = centre + toward * (radius * kSine);
  const std::array<Vec2, 3> cone{centre + toward * (radius * kTipOverRadius), back + across * (radius * cosine),
                                 back - across * (radius * cosine)};
  // The smaller distance joins circle and cone into one shape; `toward` must have length 1 for the
  // sides to touch the circle.
  return std::min(CircleDistance(p - centre, radius), PolygonDistance(p, cone));
}

float StarburstDistance(Vec2 p, int points, float outer, float inner) {
  float r = Length(p);
  float sector = 2 * kPi / static_cast<float>(points);
  float along = std::atan2(p.y, p.x) + kPi / 2;
  float u = along / sector - std::floor(along / sector);  // 0 at a point, 0.5 between two
  float tip = std::abs(u - 0.5f) * 2;
  // With 5 points, outer 1 and inner 0.5, a direction 18 degrees off a point has u 0.25 and tip
  // 0.5, so the border is at 0.75.
  float border = inner + (outer - inner) * tip;
  float slope = (outer - inner) * 2 / sector / std::max(r, 1e-4f);
  // Dividing by the slope turns the gap along the radius into roughly the distance straight to the
  // slanted edge.
  return (r - border) / std::sqrt(1 + slope * slope);
}

std::vector<Vec2> StarPoints(int points, float outer, float inner, float turn) {
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    float angle = turn - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
    float r = i % 2 == 0 ? outer : inner;
    corners.push_back({std::cos(angle) * r, std::sin(angle) * r});
  }
  return corners;
}

std::vector<Vec2> RegularPolygon(int sides, float radius, float turn) {
  std::vector<Vec2> corners;
  for (int i = 0; i < sides; ++i) {
    float angle = turn - kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    corners.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
  }
  return corners;
}

}  // namespace eng::art
