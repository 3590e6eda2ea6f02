#pragma once
// Everything process-wide a program or a test runs the game with, installed in one place and taken away
// in one place: the player's store and the protected store's set-up, the tournament platform, the chain's
// probe, the quit handler, the services, and a scripted source for every stream of chance draws. Installing
// also starts the level-wide statics afresh (the chain's audit and motion states, the level and colours on
// the board, the shuffle seed, the match's draw streams), so nothing of an earlier match or test leaks in;
// going away undoes it all and starts them afresh again. It touches only what it is given, besides the
// statics. One may stand inside another (a test's inside a fixture's): the inner one leaves the statics
// alone and gives back the outer one's store, platform and probe when it goes.
#include <functional>
#include <optional>

#include "progress/CProtectedPrefs.h"

namespace eng {
class Analytics;
class KeyValueStore;
class RandomSource;
class SystemBrowser;
class TournamentPlatform;
class Vibrator;
}  // namespace eng

namespace Brivel {
class MatchProbe;
}

namespace host {

struct InstallationSettings {
  eng::KeyValueStore* store = nullptr;    // the protected store's; none: the store stays as it is
  Brivel::CProtectedPrefsSettings prefs;  // the protected store's set-up, configured with the store
  eng::TournamentPlatform* platform = nullptr;
  Brivel::MatchProbe* probe = nullptr;
  std::function<void()> quit;  // what the game's quit does
  eng::Vibrator* vibrator = nullptr;
  eng::Analytics* analytics = nullptr;
  eng::SystemBrowser* browser = nullptr;
  // Every stream of chance draws takes its values from here, in the order they are drawn.
  eng::RandomSource* scriptedDraws = nullptr;
};

class Installation {
 public:
  explicit Installation(InstallationSettings settings = {});
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // Starts the level-wide statics afresh, as installing and going away do.
  static void ResetLevelStatics();

 private:
  InstallationSettings settings_;
  eng::KeyValueStore* previousStore_ = nullptr;
  eng::TournamentPlatform* previousPlatform_ = nullptr;
  Brivel::MatchProbe* previousProbe_ = nullptr;
};

}  // namespace host
