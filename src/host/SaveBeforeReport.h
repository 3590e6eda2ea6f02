#pragma once
// The tournament platform as the game sees it, with one rule added: a reported score reaches the platform
// (and its ledger) only once the store holds everything the match changed. The game counts a match's
// attempt after its scene's save and saves it again only on the next scene, after the score is reported;
// without this a crash in between left a score in the ledger whose match the store never saw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/tournament/TournamentPlatform.h"

namespace eng {
class KeyValueStore;
}

namespace host {

class SaveBeforeReport final : public eng::TournamentPlatform {
 public:
  SaveBeforeReport(eng::TournamentPlatform& platform, eng::KeyValueStore& store) : platform_(platform), store_(store) {}

  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate> matchDelegate) override {
    platform_.LaunchPlatform(std::move(matchDelegate));
  }
  // Flushes the store first; when it cannot be saved the score is not reported and failure() says why
  // (the game's call comes from a routine, which an exception would only stop).
  void ReportMatchScore(std::int32_t score) override;
  float RandomValue() override { return platform_.RandomValue(); }

  const std::optional<std::string>& failure() const { return failure_; }

 private:
  eng::TournamentPlatform& platform_;
  eng::KeyValueStore& store_;
  std::optional<std::string> failure_;
};

}  // namespace host
