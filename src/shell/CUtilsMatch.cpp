// The parameter step of a match: the level range, the level draw, the booster allowance and the wave
// shuffle, applied before the game scene loads.
#include <cstdint>
#include <string>

#include "core/SphereController.h"
#include "match/MatchEntry.h"
#include "platform/engine/Log.h"
#include "platform/tournament/MatchIdHash.h"
#include "platform/tournament/TournamentPlatform.h"
#include "progress/LevelController.h"
#include "shell/CUtils.h"

namespace Brivel {

int CUtils::BoostersForMatch = 0;
bool CUtils::MatchFromMap = false;

void CUtils::LoadScene(int sceneIndex, bool useScreenFader, const eng::MatchInfo* match) {
  if (match) {
    MatchFromMap = false;
    std::int32_t min = ReadGameParameter(match->gameParams, "minLevel");
    std::int32_t max = ReadGameParameter(match->gameParams, "maxLevel");
    eng::Log::Info(std::to_string(min) + " " + std::to_string(max));
    // The first draw of the match, before any the game scene makes.
    LevelController::SetCurrentLevel(eng::TournamentPlatform::Instance().RandomRange(min, max));
    BoostersForMatch = ReadGameParameter(match->gameParams, "boosters");
    // Both players of a match meet the same random-wave order, and no shared draw is spent on it.
    SphereController::SetShuffleSeed(eng::MatchIdHash(match->matchId));
  }
  LoadScene(sceneIndex, useScreenFader);
}

}  // namespace Brivel
