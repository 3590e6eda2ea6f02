#pragma once
// Small static helpers of the game.

namespace Brivel {

class Sphere;

class Utils {
 public:
  Utils() = delete;

  // True for the five colours, `Sphere1` to `Sphere5`.
  static bool IsNormalBall(const Sphere& sphere);
};

}  // namespace Brivel
