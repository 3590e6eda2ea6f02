#include "shell/BaseController.h"

#include "match/MainController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/CProtectedPrefs.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/JobWorker.h"

namespace Brivel {

void BaseController::Awake() {
  if (!DonotDestroyOnLoad::instance && !donotDestroyOnLoad.empty()) world().Instantiate(donotDestroyOnLoad);
  // The tweens here are all two-dimensional already; there is no mode to switch.
  CProtectedPrefs::useRijndael(true);
  if (!CProtectedPrefs::HasStore()) return;
  numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
}

void BaseController::Start() {
  if (CProtectedPrefs::HasStore()) CProtectedPrefs::Save();
  if (JobWorker::instance && JobWorker::instance->onEnterScene) JobWorker::instance->onEnterScene(sceneName);
  Music::Play(music);
}

// Both edges of the pause event count: on resume a fresh pause dialog replaces the open one.
void BaseController::OnApplicationPause(bool) {
  eng::Log::Info("On Application Pause");
  if (CProtectedPrefs::HasStore()) CProtectedPrefs::Save();
  if (world().activeSceneIndex() != kGameSceneIndex) return;
  MainController* match = MainController::instance;
  if (match && match->status == MainController::Status::Playing && DialogController::instance)
    DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

}  // namespace Brivel
