#include "progress/LevelController.h"

#include <algorithm>
#include <string>

#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {

namespace {
std::string StarKey(int level) { return "num_star_level_" + std::to_string(level); }
}  // namespace

int LevelController::GetCurrentLevel() { return CProtectedPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1); }
void LevelController::SetCurrentLevel(int level) { CProtectedPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level); }
int LevelController::GetUnlockLevel() { return CProtectedPrefs::GetInt("unlocked_level", 1); }
void LevelController::SetUnlockLevel(int level) { CProtectedPrefs::SetInt("unlocked_level", level); }
int LevelController::GetMovedLevel() { return CProtectedPrefs::GetInt("moved_level", 1); }
void LevelController::SetMovedLevel(int level) { CProtectedPrefs::SetInt("moved_level", level); }
int LevelController::GetNumStar(int level, int defaultStar) { return CProtectedPrefs::GetInt(StarKey(level), defaultStar); }
void LevelController::SetNumStar(int level, int value) {
  CProtectedPrefs::SetInt(StarKey(level), std::max(CProtectedPrefs::GetInt(StarKey(level), 0), value));
}

}  // namespace Brivel
