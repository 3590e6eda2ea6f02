/*
 * Sends scene changes to the fader or the current world, and finds the scene's controller by its
 * tag.
 */
#include "shell/CUtils.h"

#include "platform/engine/World.h"
#include "shell/BaseController.h"
#include "shell/ScreenFader.h"

namespace Brivel {

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
  if (useScreenFader && ScreenFader::instance)
    ScreenFader::instance->GotoScene(sceneIndex);
  else
    DoLoadScene(sceneIndex);
}

void CUtils::DoLoadScene(int sceneIndex) { eng::World::Current().LoadScene(sceneIndex); }

void CUtils::ReloadScene(bool useScreenFader) {
  // The third argument picks the match-entry overload, with no match record, as the scene buttons
  // do.
  LoadScene(eng::World::Current().activeSceneIndex(), useScreenFader, nullptr);
}

BaseController* CUtils::GetGameController() {
  eng::SceneObject* tagged = eng::World::Current().FindWithTag("GameController");
  return tagged ? tagged->GetComponent<BaseController>() : nullptr;
}

}  // namespace Brivel
