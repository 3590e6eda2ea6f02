/*
 * Level progress lives as integers in the protected store, with no copy kept here, so each call
 * goes to the store. The current, unlocked and moved levels read as 1 until saved. Unlike the coin
 * balance, no setter here calls Save.
 */
#include "progress/LevelController.h"

#include <algorithm>
#include <string>

#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {

int LevelController::GetCurrentLevel() { return CProtectedPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1); }
void LevelController::SetCurrentLevel(int level) { CProtectedPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level); }
int LevelController::GetUnlockLevel() { return CProtectedPrefs::GetInt(PrefKeys::UNLOCKED_LEVEL, 1); }
void LevelController::SetUnlockLevel(int level) { CProtectedPrefs::SetInt(PrefKeys::UNLOCKED_LEVEL, level); }
int LevelController::GetMovedLevel() { return CProtectedPrefs::GetInt(PrefKeys::MOVED_LEVEL, 1); }
void LevelController::SetMovedLevel(int level) { CProtectedPrefs::SetInt(PrefKeys::MOVED_LEVEL, level); }
int LevelController::GetNumStar(int level, int defaultStar) {
  return CProtectedPrefs::GetInt(PrefKeys::NumStar(level), defaultStar);
}
void LevelController::SetNumStar(int level, int value) {
  // A level with no saved stars counts as 0, so with 3 stored, a win with 2 writes 3 again.
  CProtectedPrefs::SetInt(PrefKeys::NumStar(level),
                          std::max(CProtectedPrefs::GetInt(PrefKeys::NumStar(level), 0), value));
}

// With level 6 unlocked, winning level 3 again compares 6 with 4 and leaves the unlock alone.
void LevelController::RecordWin(int level, int stars) {
  SetNumStar(level, stars);
  if (GetUnlockLevel() < level + 1) SetUnlockLevel(level + 1);
}

std::string LevelController::LockedMessage(int level) {
  return "Win level " + std::to_string(level - 1) + " to open level " + std::to_string(level);
}

}  // namespace Brivel
