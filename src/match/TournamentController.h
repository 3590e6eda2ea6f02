#pragma once
// The game's match delegate: the platform starts each match through it. It holds nothing; every launch
// gets a new one.
#include "platform/tournament/TournamentPlatform.h"

namespace Brivel {

class TournamentController final : public eng::MatchDelegate {
 public:
  // Applies the match's game parameters and loads the game scene without the fader. A bad parameter
  // throws MatchParameterError (match/MatchEntry.h) and loads nothing.
  void OnMatchBegins(const eng::MatchInfo& match) override;
  void OnPlatformExit() override {}
};

}  // namespace Brivel
