#pragma once
// One headless match, entered as the tournament platform enters it: the local platform starts the match
// with its game parameters and seed and calls the game's match delegate; a bot or a recorded input log
// plays it; it ends when the score is reported or the time limit runs out.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentFolders.h"
#include "host/InputEvent.h"
#include "host/Inputs.h"
#include "host/MatchRecord.h"
#include "host/MatchReport.h"
#include "host/bots/Bots.h"

namespace eng {
class HeadlessDriver;
class KeyValueStore;
}  // namespace eng

namespace host {

inline constexpr double kDefaultMaxSeconds = kLongestMatchSeconds;

struct MatchSettings {
  std::map<std::string, std::string> gameParams;  // "minLevel", "maxLevel", "boosters" as given
  std::uint64_t seed = 0;
  std::string matchId;                       // empty: the local platform's id for the seed
  std::optional<std::uint64_t> shuffleSeed;  // empty: as the match entry seeds it from the match id
  // Simulated seconds (fixed frames, whatever the time scale) after which the match is left unfinished.
  double maxSeconds = kDefaultMaxSeconds;
  // A replay stops here too: the frame where the recorded match ended (a window closed mid-way).
  std::optional<std::uint64_t> endFrame;
  BotKind bot = BotKind::Greedy;
  const std::vector<InputEvent>* replay = nullptr;  // when set, these inputs play instead of a bot
  bool player = false;  // when set (and not replaying), the caller's inputs (inputs()) play instead of a bot
  bool checkInvariants = false;
  std::filesystem::path levelFolder = content::DefaultLevelFolder();
  eng::KeyValueStore* store = nullptr;  // required; the program owns it
  // The reported score's line, with the match's record beside it (records/) and what verifying it needs.
  std::optional<std::filesystem::path> ledger;
  std::function<void(std::string_view)> onEvent;  // a line per explosion group and per compliment
  std::function<void(std::string_view)> onSpawn;  // a line per ball entering a path and per cannon refill
};

// The game refused the match: a bad game parameter or a level that cannot be played.
class MatchRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One match frame by frame, on a world the caller steps through this session, so that a window can draw
// between frames. Constructing it registers the game, enters the match through the local platform and
// throws MatchRefused; destroying it unloads the match's scene.
class MatchSession {
 public:
  MatchSession(const MatchSettings& settings, eng::HeadlessDriver& driver);
  ~MatchSession();
  MatchSession(const MatchSession&) = delete;
  MatchSession& operator=(const MatchSession&) = delete;

  // Plays one frame with the bot's or the record's inputs, or for a player's match with what waits in
  // inputs(). False once the match has ended (reported, time limit, broken invariant).
  bool Step();
  // Where a player's inputs wait for the next frame.
  Inputs& inputs();
  bool ended() const;
  // The match is in play: its level has set up (the match controller's first frame makes a chain controller
  // per path, which build their paths on the next) and it has no result yet.
  bool inPlay() const;
  std::uint64_t frame() const;  // frames played so far
  // The report as things stand, and what a replay needs; call once the match has ended.
  MatchRun Result() const;
  // The result, after unloading the match's scene and flushing the store; a failure of either is in its
  // storeFailure. Call once the match has ended; the session plays no more.
  MatchRun Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Plays a whole match headless. Throws MatchRefused; the match's scene is gone when it returns or throws.
MatchRun PlayMatch(const MatchSettings& settings);

// The settings that play `record`'s match again with its inputs, to its end frame and under its limit;
// the record must outlive them (they point at its inputs). The caller adds the store.
MatchSettings ReplaySettings(const MatchRecord& record);
// One level's match with the greedy bot: what the benchmarks and the whole-match tests play.
MatchSettings LevelMatchSettings(int level, std::uint64_t seed, int boosters, eng::KeyValueStore& store);

}  // namespace host
