#pragma once
// The whole game's set-up, as in a window: one store, platform, world and installation for the program's
// life, the return scene under the platform, and matches started as the platform's screen starts them,
// played by the greedy bot.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/scenes/GameContent.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "host/PlatformMatches.h"
#include "host/SaveBeforeReport.h"
#include "match/TournamentController.h"
#include "platform/engine/Audio.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/LocalPlatform.h"

namespace host::support {

class PlatformWorld {
 public:
  explicit PlatformWorld(eng::LocalPlatformSettings settings)
      : platform_(std::move(settings)),
        reporting_(platform_, store_),
        installation_({.store = &store_, .platform = &reporting_}),
        matches_(platform_, driver_, BotKind::Greedy) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    driver_.LoadScene(content::kReturnScene);
    platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  }

  // From the screen and back: the screen stands a while, as a player picks the parameters; the match is
  // requested and played to its end, `stepOfMatch(step)` stepping each of its frames (by Step); the result
  // dialog shows after the score.
  template <class StepOfMatch>
  void Play(std::map<std::string, std::string> gameParams, std::uint64_t seed, StepOfMatch stepOfMatch) {
    Idle(37);
    matches_.Request(std::move(gameParams), seed);
    for (std::uint64_t step = 0; step == 0 || matches_.playing(); ++step) stepOfMatch(step);
    Idle(90);
  }

  // One frame, its sounds taken as a window's player takes them.
  void Step() {
    matches_.Step(inputs_);
    driver_.world().audio().Clear();
  }

  PlatformMatches& matches() { return matches_; }

 private:
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) Step();
  }

  eng::MemoryStore store_;
  eng::LocalPlatform platform_;
  SaveBeforeReport reporting_;
  Installation installation_;
  eng::HeadlessDriver driver_;
  PlatformMatches matches_;
  Inputs inputs_;
};

}  // namespace host::support
