/*
 * Enters a match by loading the game scene with the match's info passed along.
 */
#include "match/TournamentController.h"

#include "shell/BaseController.h"
#include "shell/CUtils.h"

namespace Brivel {

void TournamentController::OnMatchBegins(const eng::MatchInfo& match) {
  CUtils::LoadScene(BaseController::kGameSceneIndex, false, &match);
}

}  // namespace Brivel
