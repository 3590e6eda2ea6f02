#include "shell/BaseController.h"

#include "platform/engine/Log.h"
#include "progress/CPlayerPrefs.h"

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

void BaseController::OnApplicationPause(bool) {
  eng::Log::Info("On Application Pause");
  if (CPlayerPrefs::HasStore()) CPlayerPrefs::Save();
}

}  // namespace Brivel
