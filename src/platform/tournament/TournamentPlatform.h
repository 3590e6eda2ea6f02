#pragma once
// What the game asks of the tournament platform that hosts its matches.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/tournament/RandomSource.h"

namespace eng {

struct MatchInfo {
  std::string matchId;                            // the platform's id of this match
  std::uint64_t seed = 0;                         // seeds the match's shared random sequence
  std::map<std::string, std::string> gameParams;  // "minLevel", "maxLevel", "boosters" as decimal text
};

// The game's side of a match: the platform calls it on the main thread.
class MatchDelegate {
 public:
  virtual ~MatchDelegate() = default;
  virtual void OnMatchBegins(const MatchInfo& match) = 0;
  virtual void OnPlatformExit() = 0;
};

// Its random source is the match's shared sequence: RandomValue within a match, an ordinary generator
// outside one.
class TournamentPlatform : public RandomSource {
 public:
  virtual ~TournamentPlatform() = default;

  virtual void LaunchPlatform(std::unique_ptr<MatchDelegate> matchDelegate) = 0;
  virtual void ReportMatchScore(std::int32_t score) = 0;

  // The platform the game talks to; the program installs one before the game runs.
  static TournamentPlatform& Instance();
  static void SetInstance(TournamentPlatform* platform);
  static bool HasInstance();
};

}  // namespace eng
