#include "progress/DevelopmentOnly.h"

#include "progress/CProtectedPrefs.h"
#include "progress/CurrencyController.h"
#include "progress/LevelController.h"

namespace Brivel {

void DevelopmentOnly::Start() {
  if (setRuby) CurrencyController::SetBalance(ruby);
  if (setUnlockLevel) LevelController::SetUnlockLevel(unlockLevel);
  // Last, so a wipe also takes what was just set: a clean first run.
  if (clearAllPrefs) {
    CProtectedPrefs::DeleteAll();
    CProtectedPrefs::Save();
  }
}

}  // namespace Brivel
