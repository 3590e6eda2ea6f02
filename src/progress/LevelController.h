#pragma once
// Level progress: the level being played, the unlocked and moved levels, and stars per level.
#include <string>

namespace Brivel {

class LevelController {
 public:
  LevelController() = delete;

  static int GetCurrentLevel();
  static void SetCurrentLevel(int level);
  static int GetUnlockLevel();
  static void SetUnlockLevel(int level);
  static int GetMovedLevel();
  static void SetMovedLevel(int level);
  static int GetNumStar(int level, int defaultStar);
  // Keeps the larger of the stored and the new count: stars never go down.
  static void SetNumStar(int level, int value);
  // A won campaign level: opens the next one (the unlocked level never goes down) and keeps its stars.
  static void RecordWin(int level, int stars);
  // What a click on a locked level says.
  static std::string LockedMessage(int level);
};

}  // namespace Brivel
