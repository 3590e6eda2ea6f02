#include "shell/BaseController.h"

#include "match/MainController.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "progress/CPlayerPrefs.h"
#include "shell/DialogController.h"

namespace Brivel {

void BaseController::Awake() {
  CPlayerPrefs::useRijndael(true);
  if (!CPlayerPrefs::HasStore()) return;
  std::string key = "numof_enter_scene_" + sceneName;
  numofEnterScene = CPlayerPrefs::GetInt(key, 0) + 1;
  CPlayerPrefs::SetInt(key, numofEnterScene);
}

void BaseController::Start() {
  if (CPlayerPrefs::HasStore()) CPlayerPrefs::Save();
  Music::Play(music);
}

// Both edges of the pause event count: on resume a fresh pause dialog replaces the open one.
void BaseController::OnApplicationPause(bool) {
  eng::Log::Info("On Application Pause");
  if (CPlayerPrefs::HasStore()) CPlayerPrefs::Save();
  if (world().activeSceneIndex() != kGameSceneIndex) return;
  MainController* match = MainController::instance;
  if (match && match->status == MainController::Status::Playing && DialogController::instance)
    DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

}  // namespace Brivel
