#include "progress/LevelController.h"

#include <algorithm>
#include <string>

#include "progress/CPlayerPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {

namespace {
std::string StarKey(int level) { return "num_star_level_" + std::to_string(level); }
}  // namespace

int LevelController::GetCurrentLevel() { return CPlayerPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1); }
void LevelController::SetCurrentLevel(int level) { CPlayerPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level); }
int LevelController::GetUnlockLevel() { return CPlayerPrefs::GetInt("unlocked_level", 1); }
void LevelController::SetUnlockLevel(int level) { CPlayerPrefs::SetInt("unlocked_level", level); }
int LevelController::GetMovedLevel() { return CPlayerPrefs::GetInt("moved_level", 1); }
void LevelController::SetMovedLevel(int level) { CPlayerPrefs::SetInt("moved_level", level); }
int LevelController::GetNumStar(int level, int defaultStar) { return CPlayerPrefs::GetInt(StarKey(level), defaultStar); }
void LevelController::SetNumStar(int level, int value) {
  CPlayerPrefs::SetInt(StarKey(level), std::max(CPlayerPrefs::GetInt(StarKey(level), 0), value));
}

}  // namespace Brivel
