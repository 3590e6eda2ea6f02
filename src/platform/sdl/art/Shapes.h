#pragma once
// Signed distances to the shapes the art is drawn from (negative inside), in the units of the point.
#include <cmath>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace eng::art {

inline float Length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// A fixed turn, its sine and cosine worked out once rather than for every pixel.
struct Turn {
  float c, s;
  explicit Turn(float radians) : c(std::cos(radians)), s(std::sin(radians)) {}
  Vec2 operator()(Vec2 p) const { return {p.x * c - p.y * s, p.x * s + p.y * c}; }
};

inline float CircleDistance(Vec2 p, float radius) { return Length(p) - radius; }
inline float RingDistance(Vec2 p, float radius, float halfThickness) {
  return std::abs(Length(p) - radius) - halfThickness;
}
// A box of half extents `half`, its corners rounded by `corner`.
float RoundedBoxDistance(Vec2 p, Vec2 half, float corner);
// A stroke of the given half width along the segment a-b, with round ends.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
// A stroke along the arc of `radius` from angle `from` to `to` (radians, counter-clockwise in the
// point's frame), with round ends.
float ArcDistance(Vec2 p, float radius, float from, float to, float halfWidth);
// An axis-aligned ellipse; close to the true distance near the border, which is all coverage needs.
float EllipseDistance(Vec2 p, Vec2 radii);
// A closed polygon of any winding.
float PolygonDistance(Vec2 p, std::span<const Vec2> vertices);

// A drop: a circle drawn out to a point `radius * 1.85` from its centre toward the unit `toward`.
float TeardropDistance(Vec2 p, Vec2 centre, float radius, Vec2 toward);
// A many-pointed burst, its first point at the top, from polar coordinates: close to the true distance
// near the border and far cheaper than the polygon of its corners.
float StarburstDistance(Vec2 p, int points, float outer, float inner);

// The corners of shapes the symbols and icons use, centred on the origin, the first point at the top
// (negative y, as images run downward).
std::vector<Vec2> StarPoints(int points, float outer, float inner, float turn = 0);
std::vector<Vec2> RegularPolygon(int sides, float radius, float turn = 0);

}  // namespace eng::art
