#include "host/MatchSession.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/scenes/GameContent.h"
#include "core/LevelLoader.h"
#include "core/SphereController.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "host/MatchRecorder.h"
#include "host/PlatformMatches.h"
#include "host/RoomForPlay.h"
#include "host/SaveBeforeReport.h"
#include "host/bots/Board.h"
#include "match/MatchEntry.h"
#include "match/TournamentController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "progress/LevelController.h"

namespace host {
namespace {

constexpr int kUnloadScene = 1000;  // an empty scene that clears the game's single instances

// The bot's or the record's inputs for each frame.
class InputSource {
 public:
  explicit InputSource(const MatchSettings& settings)
      : bot_(settings.replay ? nullptr : MakeBot(settings.bot, settings.seed)), replay_(settings.replay) {
    acts_.reserve(kActsRoom);
  }

  // True when a record holds more inputs for this frame than one batch: ask again before the step.
  bool For(std::uint64_t frame, const eng::World& world, Inputs& out) {
    if (replay_) {
      for (std::size_t taken = 0; taken < kReplayBatch && Waiting(frame); ++taken) out.Add((*replay_)[next_++]);
      return Waiting(frame);
    }
    const BoardView& board = watcher_.Observe(world);
    if (!bot_) return false;
    acts_.clear();
    bot_->Act(board, frame, acts_);
    for (const InputEvent& event : acts_) out.Add(event);
    return false;
  }

 private:
  static constexpr std::size_t kReplayBatch = 4096;
  static constexpr std::size_t kActsRoom = 8;  // a bot gives a frame a press, a move or a release or two
  bool Waiting(std::uint64_t frame) const { return next_ < replay_->size() && (*replay_)[next_].frame <= frame; }

  std::unique_ptr<Bot> bot_;
  BoardWatcher watcher_;
  const std::vector<InputEvent>* replay_;
  std::size_t next_ = 0;
  std::vector<InputEvent> acts_;
};

void CheckLevel(const eng::World& world, int level) {
  std::string name = Brivel::LevelAssetName(level);
  std::optional<std::filesystem::path> file = world.FindAsset(name, ".json");
  if (!file) throw MatchRefused("level " + std::to_string(level) + ": no level asset \"" + name + "\"");
  try {
    (void)Brivel::LoadAttacksFile(*file);
  } catch (const Brivel::LevelError& error) {
    throw MatchRefused(std::string("level ") + std::to_string(level) + ": " + error.what());
  }
}

// Leaves through the engine's own unloading, so the game's single instances clear themselves before
// the world goes, whichever way the match ends.
class Unload {
 public:
  explicit Unload(eng::HeadlessDriver& driver) : driver_(driver) {}
  ~Unload() {
    if (done_) return;
    try {
      Now();
    } catch (const std::exception& error) {
      eng::Log::Error(std::string("orbchain-sim: unloading the match failed: ") + error.what());
    }
  }
  Unload(const Unload&) = delete;
  Unload& operator=(const Unload&) = delete;

  // Once; throws what the unloading threw (a store that cannot be saved).
  void Now() {
    if (done_) return;
    done_ = true;
    driver_.world().LoadScene(kUnloadScene);
    driver_.Step();
  }

 private:
  eng::HeadlessDriver& driver_;
  bool done_ = false;
};

}  // namespace

struct MatchSession::State {
  State(const MatchSettings& settings, eng::HeadlessDriver& driver)
      : settings(settings),
        driver(driver),
        platform({.ledgerPath = settings.ledger.value_or(std::filesystem::path{}),
                  .writeLedger = settings.ledger.has_value(),
                  .awaitEvidence = settings.ledger.has_value()}),
        reporting(platform, *settings.store),
        registered(Register(driver.world(), settings)),
        installation({.store = settings.store, .platform = &reporting}),
        recorder(settings, driver.world(), platform),
        unload(driver),
        source(settings),
        room(driver.world()) {}

  static bool Register(eng::World& world, const MatchSettings& settings) {
    content::RegisterGameContent(world, {.levelFolder = settings.levelFolder});
    world.RegisterScene(kUnloadScene, "Unload", [](eng::World&) {});
    return true;
  }

  void Enter();
  bool Step();

  const MatchSettings& settings;
  eng::HeadlessDriver& driver;
  eng::LocalPlatform platform;
  SaveBeforeReport reporting;  // the platform as the game reaches it
  bool registered;
  Installation installation;
  MatchRecorder recorder;
  Unload unload;
  InputSource source;
  bool ended = false;
  RoomForPlay room;
  Inputs inputs;
  std::vector<InputEvent> replayed;  // a replay's inputs of this frame
};

void MatchSession::State::Enter() {
  eng::World& world = driver.world();
  room.Entered();
  // Nothing of an earlier match carries into this one, whatever else is installed around it or ran in the
  // world. The play button's way in: the return scene under the platform, and a new delegate.
  EnterAfresh(driver);
  platform.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  try {
    recorder.Begin(platform.StartMatch(settings.gameParams, settings.seed, settings.matchId));
  } catch (const Brivel::MatchParameterError& error) {
    throw MatchRefused(error.what());
  }
  if (settings.shuffleSeed) Brivel::SphereController::SetShuffleSeed(*settings.shuffleSeed);
  CheckLevel(world, Brivel::LevelController::GetCurrentLevel());
  ended = recorder.ended();
}

bool MatchSession::State::Step() {
  if (ended) return false;
  eng::World& world = driver.world();
  std::uint64_t frame = recorder.nextFrame();
  // A player's inputs wait in `inputs` already; a bot's or a record's match takes no one else's.
  if (settings.replay) {
    // A record may give one frame any number of inputs: they go over in batches, in order, and are not
    // kept again, since they are the record's already.
    for (bool more = true; more;) {
      inputs.Clear();
      more = source.For(frame, world, inputs);
      inputs.DeliverToMatch(driver, frame, replayed);
      replayed.clear();
    }
  } else {
    if (!settings.player) {
      inputs.Clear();
      source.For(frame, world, inputs);
    }
    inputs.DeliverToMatch(driver, frame, recorder.inputs());
  }
  driver.Step();
  ended = !recorder.AfterStep() || reporting.failure();
  room.AfterStep();
  return !ended;
}

MatchSession::MatchSession(const MatchSettings& settings, eng::HeadlessDriver& driver) {
  if (!settings.store) throw std::logic_error("a match needs a store");
  state_ = std::make_unique<State>(settings, driver);
  state_->Enter();
}

MatchSession::~MatchSession() = default;

bool MatchSession::Step() { return state_->Step(); }
Inputs& MatchSession::inputs() { return state_->inputs; }
bool MatchSession::ended() const { return state_->ended; }
bool MatchSession::inPlay() const { return !state_->ended && state_->room.inPlay(); }
std::uint64_t MatchSession::frame() const { return state_->recorder.frame(); }
MatchRun MatchSession::Result() const { return state_->recorder.Result(); }

MatchRun MatchSession::Finish() {
  state_->ended = true;
  state_->recorder.End();
  MatchRun run = state_->recorder.TakeResult();
  run.storeFailure = state_->reporting.failure();
  try {
    state_->unload.Now();
  } catch (const std::exception& error) {
    if (!run.storeFailure) run.storeFailure = std::string("unloading the match failed: ") + error.what();
    return run;
  }
  try {
    state_->settings.store->Flush();
  } catch (const eng::StoreError& error) {
    if (!run.storeFailure) run.storeFailure = std::string("changes not saved: ") + error.what();
  }
  return run;
}

MatchSettings LevelMatchSettings(int level, std::uint64_t seed, int boosters, eng::KeyValueStore& store) {
  MatchSettings settings;
  std::string name = std::to_string(level);
  settings.gameParams = {{"minLevel", name}, {"maxLevel", name}, {"boosters", std::to_string(boosters)}};
  settings.seed = seed;
  settings.store = &store;
  return settings;
}

MatchSettings ReplaySettings(const MatchRecord& record) {
  MatchSettings settings;
  settings.gameParams = {{"minLevel", std::to_string(record.minLevel)},
                         {"maxLevel", std::to_string(record.maxLevel)},
                         {"boosters", std::to_string(record.boosters)}};
  settings.seed = record.seed;
  settings.matchId = record.matchId;
  settings.shuffleSeed = record.shuffleSeed;
  settings.maxSeconds = record.maxSeconds;
  settings.endFrame = record.frames;
  settings.replay = &record.inputs;
  return settings;
}

MatchRun PlayMatch(const MatchSettings& settings) {
  eng::HeadlessDriver driver;
  MatchSession session(settings, driver);
  // No one hears a headless match: each frame's sound requests go, as a window's player takes them.
  while (session.Step()) driver.world().audio().Clear();
  return session.Finish();
}

}  // namespace host
