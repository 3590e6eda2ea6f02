#pragma once
// Small static helpers of the game.
#include <functional>
#include <vector>

namespace Brivel {

class Sphere;

class Utils {
 public:
  Utils() = delete;

  // True for the five colours, `Sphere1` to `Sphere5`.
  static bool IsNormalBall(const Sphere& sphere);
  // True for `MultiColor`, `Bomb`, `Color` and `Hidden`: balls the cannon keeps whatever the board holds.
  static bool IsSpecialBall(const Sphere& sphere);

  // Stored booster counts, by booster id (2 when nothing is stored).
  static int GetBoosterNumber(int boosterId);
  static void SetBoosterNumber(int boosterId, int count);
  static void ChangeBoosterNumber(int boosterId, int change);
  static inline std::vector<std::function<void(int)>> onBoosterNumberChanged;
};

}  // namespace Brivel
