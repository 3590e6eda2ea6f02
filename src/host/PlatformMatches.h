#pragma once
// The matches a local platform starts in a world that lives on, as the whole game in a window plays them
// from the platform's screen. Each one enters as a fresh process's match does (EnterAfresh), so that it is
// a function of its level, seed and inputs only; it is played by the inputs given or by a bot, and recorded
// through a MatchRecorder, its record and evidence going beside the ledger and to the platform as the
// headless session's do.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/InputEvent.h"
#include "host/MatchRecorder.h"
#include "host/MatchSession.h"
#include "host/RoomForPlay.h"
#include "host/bots/Board.h"
#include "host/bots/Bots.h"

namespace eng {
class HeadlessDriver;
class LocalPlatform;
}  // namespace eng

namespace host {

class Inputs;

// What a match's entry leaves as a fresh process has it, whatever ran in the world before: the level
// statics and the game's clock start afresh, and the return scene under the platform loads anew (one step).
// The platform's StartMatch comes next.
void EnterAfresh(eng::HeadlessDriver& driver);

class PlatformMatches {
 public:
  // A bot of `bot` (none: the inputs given) plays each match.
  PlatformMatches(eng::LocalPlatform& platform, eng::HeadlessDriver& driver, BotKind bot = BotKind::None);
  ~PlatformMatches();
  PlatformMatches(const PlatformMatches&) = delete;
  PlatformMatches& operator=(const PlatformMatches&) = delete;

  // The match to enter before the next step (a screen's button asks from inside a step, where no entry can
  // run). Throws what the platform's StartMatch would for a parameter that cannot be read or a platform
  // not launched; a refusal found only at the entry is logged.
  void Request(std::map<std::string, std::string> gameParams, std::uint64_t seed);
  // One step with what waits in `inputs`: in a match the bot's instead when a bot plays, outside one the
  // screen's.
  void Step(Inputs& inputs);
  bool playing() const { return recorder_ != nullptr; }
  // The match is in play, as a headless session judges it (MatchSession::inPlay).
  bool inPlay() const { return playing() && room_.inPlay(); }
  // The last match recorded, once it has ended.
  const std::optional<MatchRun>& last() const { return last_; }

 private:
  struct MatchRequest {
    std::map<std::string, std::string> gameParams;
    std::uint64_t seed;
  };
  void Enter(const MatchRequest& request);
  void EndMatch();

  eng::LocalPlatform& platform_;
  eng::HeadlessDriver& driver_;
  BotKind botKind_;
  MatchSettings settings_;  // what each recorder reads: no event lines, the match's own shuffle, the time limit
  std::optional<MatchRequest> requested_;
  std::unique_ptr<MatchRecorder> recorder_;
  std::unique_ptr<Bot> bot_;
  std::unique_ptr<BoardWatcher> watcher_;
  std::vector<InputEvent> acts_;
  std::optional<MatchRun> last_;
  RoomForPlay room_;  // made at each match's load, as a headless session makes it
};

}  // namespace host
