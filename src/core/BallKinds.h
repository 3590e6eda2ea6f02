#pragma once
// The kinds and life stages of a ball; `Sphere::Type` and `Sphere::Status` name these.

namespace Brivel {

enum class BallType : int {
  Sphere1 = 0,
  Sphere2 = 1,
  Sphere3 = 2,
  Sphere4 = 3,
  Sphere5 = 4,
  Pusher = 5,
  MultiColor = 6,
  Bomb = 7,
  Trace = 8,
  Color = 9,
  Hidden = 10,
  Black = 11,
};

enum class BallStatus : int {
  Preparing = 0,
  Joining = 1,
  Moving = 2,
  Flying = 3,
  Exploding = 4,
  Destroyed = 5,
};

// Number of ball colours (`Sphere1` to `Sphere5`).
inline constexpr int kColorCount = 5;

}  // namespace Brivel
