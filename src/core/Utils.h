#pragma once
// Small static helpers of the game.
#include "platform/engine/Event.h"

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
  static inline eng::Event<int> onBoosterNumberChanged;  // the booster id whose count changed

  // Match starts per level, and whether a level's tip has been shown.
  static void IncreaseNumAttempts(int level);
  static int GetNumAttempts(int level);
  static void ShowTip(int level);
  static bool IsTipShown(int level);

  // When the player was last asked to rate the game: the current wall-clock time, 0.0 when never.
  static void SetAskRateTime();
  static double GetAskRateTime();
};

}  // namespace Brivel
