/*
 * Measures how far a point lies from an icon's outline, so one formula serves any pixel size. Each
 * helper builds its icon from simple shapes and takes the smallest of their distances, which joins
 * them into one; IconDistance picks the helper. Icons are centred on the origin with y growing
 * downwards.
 */
#include "content/art/Icons.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/art/Paint.h"
#include "platform/sdl/art/Shapes.h"

namespace content::art {
namespace {

// A drop hanging from its tip.
float DropDistance(Vec2 p) { return TeardropDistance(p, {0, 0.18f}, 0.42f, {0, -1}); }

// The cap is tilted by turning the point instead of the box, by 0.785 radians, about 45 degrees.
// The cap's centre is subtracted first; turning before that would swing the cap around the icon's
// origin.
float BombDistance(Vec2 p) {
  float body = CircleDistance(p - Vec2{-0.08f, 0.12f}, 0.5f);
  static const Turn tilt(-0.785f);
  float cap = RoundedBoxDistance(tilt(p - Vec2{0.27f, -0.3f}), {0.15f, 0.1f}, 0.04f);
  float cord = ArcDistance(p - Vec2{0.62f, -0.3f}, 0.26f, kPi * 1.1f, kPi * 1.5f, 0.05f);
  static const std::vector<Vec2> spark = StarPoints(4, 0.24f, 0.06f);
  return std::min({body, cap, cord, PolygonDistance(p - Vec2{0.64f, -0.62f}, spark)});
}

// Negative y is up, so the minute hand points to the top and the knob sits above the rim.
float ClockDistance(Vec2 p) {
  float rim = RingDistance(p, 0.62f, 0.08f);
  float hour = SegmentDistance(p, {0, 0}, {0.26f, 0.06f}, 0.06f);
  float minute = SegmentDistance(p, {0, 0}, {0, -0.42f}, 0.05f);
  float knob = RoundedBoxDistance(p - Vec2{0, -0.8f}, {0.12f, 0.07f}, 0.03f);
  return std::min({rim, hour, minute, knob});
}

// Bombs falling from a cloud.
float RainDistance(Vec2 p) {
  float cloud = std::min({CircleDistance(p - Vec2{-0.3f, -0.42f}, 0.26f),
                          CircleDistance(p - Vec2{0.05f, -0.55f}, 0.32f), CircleDistance(p - Vec2{0.38f, -0.4f}, 0.24f),
                          RoundedBoxDistance(p - Vec2{0.03f, -0.3f}, {0.55f, 0.14f}, 0.14f)});
  // A start value larger than distances within the icon, so the first bomb replaces it.
  float bombs = 10;
  // Each fuse starts at its bomb's centre and is about 0.25 long, so it shows beyond the 0.17
  // radius.
  for (Vec2 at : {Vec2{-0.4f, 0.28f}, Vec2{0.05f, 0.52f}, Vec2{0.45f, 0.22f}})
    bombs = std::min({bombs, CircleDistance(p - at, 0.17f), SegmentDistance(p, at, at + Vec2{0.08f, -0.24f}, 0.04f)});
  return std::min(cloud, bombs);
}

float RewindDistance(Vec2 p) {
  static const std::vector<Vec2> first{{-0.62f, 0}, {0.0f, -0.48f}, {0.0f, 0.48f}};
  static const std::vector<Vec2> second{{0.0f, 0}, {0.62f, -0.48f}, {0.62f, 0.48f}};
  // Taking 0.04 off after the minimum swells both triangles alike and rounds their corners: a
  // point 0.03 outside now counts as 0.01 inside.
  return std::min(PolygonDistance(p, first), PolygonDistance(p, second)) - 0.04f;
}

float PauseDistance(Vec2 p) {
  // The bars mirror each other about x = 0; change both together.
  return std::min(RoundedBoxDistance(p - Vec2{-0.24f, 0}, {0.13f, 0.5f}, 0.06f),
                  RoundedBoxDistance(p - Vec2{0.24f, 0}, {0.13f, 0.5f}, 0.06f));
}

float CoinDistance(Vec2 p) {
  // The points do not depend on p, so they are built once and reused.
  static const std::vector<Vec2> star = StarPoints(5, 0.3f, 0.13f);
  return std::min(RingDistance(p, 0.56f, 0.09f), PolygonDistance(p - Vec2{0, 0.03f}, star));
}

}  // namespace

float IconDistance(Icon icon, Vec2 p) {
  switch (icon) {
    case Icon::Bomb:
      return BombDistance(p);
    case Icon::Clock:
      return ClockDistance(p);
    case Icon::Rain:
      return RainDistance(p);
    case Icon::Drop:
      return DropDistance(p);
    case Icon::Rewind:
      return RewindDistance(p);
    case Icon::Pause:
      return PauseDistance(p);
    case Icon::Coin:
      return CoinDistance(p);
  }
  // Reached only by a value outside the listed icons: far from everything, so no shape appears.
  return 10;
}

}  // namespace content::art
