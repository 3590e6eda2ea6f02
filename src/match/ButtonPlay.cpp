/*
 * Runs the base click handling, asks for the return scene, then gives the tournament platform a
 * new controller, which it owns from then on.
 */
#include "match/ButtonPlay.h"

#include <memory>

#include "match/TournamentController.h"
#include "platform/tournament/TournamentPlatform.h"
#include "shell/BaseController.h"
#include "shell/CUtils.h"

namespace Brivel {

void ButtonPlay::OnButtonClick() {
  MyButton::OnButtonClick();
  CUtils::DoLoadScene(BaseController::kReturnSceneIndex);
  eng::TournamentPlatform::Instance().LaunchPlatform(std::make_unique<TournamentController>());
}

}  // namespace Brivel
