#include "host/MatchSession.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "content/scenes/GameContent.h"
#include "core/LevelLoader.h"
#include "core/MatchDraws.h"
#include "core/MatchLink.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "host/Checksum.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "host/SaveBeforeReport.h"
#include "host/bots/Board.h"
#include "match/CProgress.h"
#include "match/Compliment.h"
#include "match/MainController.h"
#include "match/MatchEntry.h"
#include "match/ScoreNumber.h"
#include "match/TournamentController.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "platform/tournament/MatchIdHash.h"
#include "progress/LevelController.h"

namespace host {
namespace {

constexpr int kUnloadScene = 1000;  // an empty scene that clears the game's single instances

std::string_view BallName(Brivel::Sphere::Type type) {
  static constexpr std::string_view kNames[] = {"Sphere1",    "Sphere2", "Sphere3", "Sphere4", "Sphere5", "Pusher",
                                                "MultiColor", "Bomb",    "Trace",   "Color",   "Hidden",  "Black"};
  auto index = static_cast<std::size_t>(type);
  return index < std::size(kNames) ? kNames[index] : "?";
}

std::string_view ComplimentName(Brivel::Compliment::Type type) {
  static constexpr std::string_view kNames[] = {"Threehit", "Fourhit",   "GoodJob", "Great",
                                                "Welldone", "Excellent", "Awesome"};
  auto index = static_cast<std::size_t>(type);
  return index < std::size(kNames) ? kNames[index] : "?";
}

// What the JSON line counts, gathered from the chain's calls and from what the scene shows each frame.
class Tally final : public Brivel::MatchProbe {
 public:
  Tally(const eng::World& world, const std::function<void(std::string_view)>& onEvent,
        const std::function<void(std::string_view)>& onSpawn)
      : world_(world), onEvent_(onEvent), onSpawn_(onSpawn) {
    // In a match only a booster button changes a count, and only to spend one.
    boosterSubscription_ = Brivel::Utils::onBoosterNumberChanged.AddListener([this](int id) {
      boostersUsed.push_back(id);
      if (onEvent_) Event("booster " + std::to_string(id));
    });
    if (onSpawn_)
      Brivel::MatchDraws::Observe([this](std::string_view stream, std::uint64_t count, float value) {
        onSpawn_("draw " + std::string(stream) + " " + std::to_string(count) + " " + eng::ShortestText(value));
      });
  }
  ~Tally() override {
    Brivel::Utils::onBoosterNumberChanged.RemoveListener(boosterSubscription_);
    Brivel::MatchDraws::Observe(nullptr);
  }
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

  // Frames of the event lines count from here.
  void Begin(std::uint64_t startFrame) { startFrame_ = startFrame; }

  // The chain adds a group's points just before it gives the group's compliment.
  void OnAddScore(int points) override { lastPoints_ = points; }

  void OnGroupCompliment(const Brivel::Sphere::List& group) override {
    ++groups;
    const Brivel::MainController* match = Brivel::MainController::instance;
    // Groups since the latest shot were set off by it; groups before any shot by none.
    if (match && match->lastShootTime >= 0) {
      if (match->lastShootTime != reactionShot_) {
        reactionShot_ = match->lastShootTime;
        reaction_ = 0;
      }
      longestReaction = std::max(longestReaction, ++reaction_);
    }
    if (!onEvent_) return;
    int k = static_cast<int>(group.size());
    const Brivel::Sphere* first = group.empty() ? nullptr : group.front().Peek();
    Event("group of " + std::to_string(k) + " " + std::string(first ? BallName(first->type) : "?") + ", +" +
          std::to_string(lastPoints_));
  }

  // What a player met, in a form two players' runs can be compared by: a chain's balls in the order its
  // path received them, and the cannon's n-th refill.
  void OnSpawned(int path, int index, const Brivel::Sphere& ball) override {
    if (!onSpawn_) return;
    std::string type(BallName(ball.type));
    if (ball.type == Brivel::Sphere::Type::Hidden) type += "(" + std::string(BallName(ball.hiddenType)) + ")";
    onSpawn_("spawn frame " + std::to_string(MatchFrame()) + " path " + std::to_string(path) + " index " +
             std::to_string(index) + " " + type + " ice " + std::to_string(ball.iceLayer));
  }
  void OnCannonRefill(int shotsFired, const Brivel::Sphere& ball) override {
    ++refills_;
    if (!onSpawn_) return;
    onSpawn_("refill " + std::to_string(refills_) + " frame " + std::to_string(MatchFrame()) + " shot " +
             std::to_string(shotsFired) + " " + std::string(BallName(ball.type)));
  }

  // The fall that reaches the limit ends the match lost, even when the last path clears in the same frame.
  void OnFallingHole() override {
    const Brivel::MainController* match = Brivel::MainController::instance;
    if (!won.has_value() && match && match->status == Brivel::MainController::Status::Playing &&
        match->NumBallFallHoles() + 1 >= Brivel::MainController::kFallLimit)
      won = false;
  }

  // After each frame: shots, falls, stars as they stand, the outcome once the match has ended (a path
  // that clears under the result dialog changes it no more), and a compliment just shown.
  void AfterFrame() {
    const Brivel::MainController* match = Brivel::MainController::instance;
    if (!match) return;
    if (!won.has_value() && match->status == Brivel::MainController::Status::Completed) won = match->isWin;
    if (match->lastShootTime != lastShot_) {
      lastShot_ = match->lastShootTime;
      ++shots;
    }
    fallen = match->NumBallFallHoles();
    if (match->progress) stars = match->progress->GetReachedTarget();
    if (ScoreNumber()) score = ScoreNumber()->Number();
    WatchCompliment(*match);
  }

  int groups = 0, longestReaction = 0, shots = 0, fallen = 0, stars = 0, score = 0;
  std::vector<int> boostersUsed;
  std::optional<bool> won;  // set when the match ends

 private:
  static Brivel::ScoreNumber* ScoreNumber() { return Brivel::ScoreNumber::instance; }

  // The sign shows a compliment when its "show" trigger is set, or when it leaves Idle within one frame.
  void WatchCompliment(const Brivel::MainController& match) {
    const Brivel::Compliment* sign = match.compliment.get();
    if (!sign || !sign->anim || !onEvent_) return;
    bool triggered = sign->anim->IsTriggerSet("show");
    bool showing = !sign->anim->IsInState("Idle");
    if ((triggered && !wasTriggered_) || (showing && !wasShowing_ && !wasTriggered_)) {
      std::string name = "?";
      for (std::size_t i = 0; i < sign->sprites.size(); ++i)
        if (sign->sRenderer && sign->sprites[i] == sign->sRenderer->sprite)
          name = ComplimentName(static_cast<Brivel::Compliment::Type>(i));
      Event("compliment " + name);
    }
    wasTriggered_ = triggered;
    wasShowing_ = showing;
  }

  std::uint64_t MatchFrame() const { return world_.frameCount() - startFrame_; }

  void Event(const std::string& text) {
    std::uint64_t frame = MatchFrame();
    onEvent_("frame " + std::to_string(frame) + " (" + Fixed(static_cast<double>(frame) * eng::kFixedStep, 2) +
             " s): " + text);
  }

  const eng::World& world_;
  std::uint64_t startFrame_ = 0;
  const std::function<void(std::string_view)>& onEvent_;
  const std::function<void(std::string_view)>& onSpawn_;
  int refills_ = 0;
  int lastPoints_ = 0;
  float reactionShot_ = -1;
  int reaction_ = 0;
  float lastShot_ = -1;
  bool wasTriggered_ = false, wasShowing_ = false;
  eng::Event<int>::ListenerId boosterSubscription_ = 0;
};

// The bot's or the record's inputs for each frame.
class InputSource {
 public:
  explicit InputSource(const MatchSettings& settings)
      : bot_(settings.replay ? nullptr : MakeBot(settings.bot, settings.seed)), replay_(settings.replay) {}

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

// The chain's bookkeeping holds from the match controller's first frame on, while its scene stands.
bool LevelStarted() {
  const Brivel::MainController* match = Brivel::MainController::instance;
  return match && match->state != nullptr;
}

MatchRecord RecordOf(const MatchSettings& settings, const eng::MatchInfo& match) {
  MatchRecord record;
  auto read = [&](const char* name) { return Brivel::ReadGameParameter(match.gameParams, name); };
  record.minLevel = read("minLevel");
  record.maxLevel = read("maxLevel");
  record.boosters = read("boosters");
  record.seed = match.seed;
  record.matchId = match.matchId;
  record.shuffleSeed = settings.shuffleSeed.value_or(eng::MatchIdHash(match.matchId));
  record.maxSeconds = settings.maxSeconds;
  return record;
}

// A match id as a file name: what is not a letter, a digit, '-' or '.' becomes '_'.
std::string FileNameOf(std::string_view matchId) {
  std::string name(matchId.substr(0, 100));
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  return name.empty() || name.front() == '.' ? "_" + name : name;
}

// <ledger folder>/records/<match id>-<n>.rec with the first n not taken: a match replayed into the same
// ledger keeps its own record.
std::filesystem::path FreeRecordPath(const std::filesystem::path& ledger, std::string_view matchId, std::string& name) {
  // Private as the ledger's own folders (which come after, with the ledger's line); those there are left alone.
  std::filesystem::path folder;
  for (const auto& part : ledger.parent_path() / "records") ::mkdir((folder /= part).c_str(), 0700);
  std::error_code error;
  for (int n = 1;; ++n) {
    name = "records/" + FileNameOf(matchId) + "-" + std::to_string(n) + ".rec";
    std::filesystem::path file = ledger.parent_path() / name;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return file;
  }
}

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
        tally(driver.world(), settings.onEvent, settings.onSpawn),
        installation({.store = settings.store, .platform = &reporting, .probe = &tally}),
        unload(driver),
        source(settings) {}

  static bool Register(eng::World& world, const MatchSettings& settings) {
    content::RegisterGameContent(world, {.levelFolder = settings.levelFolder});
    world.RegisterScene(kUnloadScene, "Unload", [](eng::World&) {});
    return true;
  }

  void Enter();
  bool Step();
  void FileEvidence();
  MatchRun Result() const { return Result(run); }
  MatchRun Result(MatchRun base) const;

  const MatchSettings& settings;
  eng::HeadlessDriver& driver;
  eng::LocalPlatform platform;
  SaveBeforeReport reporting;  // the platform as the game reaches it
  bool registered;
  Tally tally;
  Installation installation;
  Unload unload;
  InputSource source;
  StateChecksum checksum;
  Brivel::ChainInvariants invariants;
  MatchRun run;
  double startTime = 0;
  std::uint64_t maxFrames = 0;
  std::uint64_t frame = 0;
  bool reported = false;
  bool ended = false;
  Inputs inputs;
  std::vector<InputEvent> replayed;  // a replay's inputs of this frame
  std::optional<std::string> evidenceFailure;
};

// Once the frame of the report has ended: the record beside the ledger, and the ledger's line with what
// verifying it needs. A record that cannot be written leaves the line without it, and says so.
void MatchSession::State::FileEvidence() {
  MatchRun now = Result();
  if (settings.replay) now.record.inputs = *settings.replay;
  std::string name;
  try {
    std::filesystem::path file = FreeRecordPath(settings.ledger.value(), now.record.matchId, name);
    WriteRecord(file, now.record);
  } catch (const RecordError& error) {
    evidenceFailure = error.what();
    eng::Log::Error(std::string("the match's record beside the ledger: ") + error.what());
    platform.CompleteReport(std::nullopt);
    return;
  }
  platform.CompleteReport(eng::MatchEvidence{name, eng::crypto::ToHex(eng::crypto::Sha256(FormatRecord(now.record))),
                                             checksum.Hex(), now.report.frames, now.draws, now.record.program});
}

void MatchSession::State::Enter() {
  eng::World& world = driver.world();
  // Nothing of an earlier match carries into this one, whatever else is installed around it.
  Installation::ResetLevelStatics();

  // The play button's way in: the return scene under the platform, and a new delegate.
  driver.LoadScene(content::kReturnScene);
  platform.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  tally.Begin(world.frameCount());
  startTime = world.time();
  try {
    eng::MatchInfo match = platform.StartMatch(settings.gameParams, settings.seed, settings.matchId);
    run.record = RecordOf(settings, match);
  } catch (const Brivel::MatchParameterError& error) {
    throw MatchRefused(error.what());
  }
  if (settings.shuffleSeed) Brivel::SphereController::SetShuffleSeed(*settings.shuffleSeed);
  run.report.level = Brivel::LevelController::GetCurrentLevel();
  run.report.seed = settings.seed;
  CheckLevel(world, run.report.level);
  maxFrames = static_cast<std::uint64_t>(std::ceil(settings.maxSeconds / eng::kFixedStep - 1e-6));
  if (settings.endFrame) maxFrames = std::min(maxFrames, *settings.endFrame);
  ended = maxFrames == 0;
}

bool MatchSession::State::Step() {
  if (ended) return false;
  eng::World& world = driver.world();
  ++frame;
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
    inputs.DeliverToMatch(driver, frame, run.record.inputs);
  }
  driver.Step();
  checksum.Fold(world, frame);
  if (frame % kCheckpointFrames == 0) run.record.checkpoints.push_back({frame, checksum.value()});
  tally.AfterFrame();
  run.report.frames = frame;
  if (settings.checkInvariants && LevelStarted()) {
    if ((run.violation = invariants.Check(world))) {
      run.violation->frame = frame;
      ended = true;
    }
  }
  if (!platform.CurrentMatch() && platform.LastResult()) reported = ended = true;
  if (platform.ReportWaiting()) FileEvidence();
  if (reporting.failure()) ended = true;
  if (frame >= maxFrames) ended = true;
  return !ended;
}

MatchRun MatchSession::State::Result(MatchRun result) const {
  result.report.seconds = driver.world().time() - startTime;
  result.report.outcome = reported ? (tally.won.value_or(false) ? "won" : "lost") : "unfinished";
  result.report.score = reported ? platform.LastResult()->score : tally.score;
  result.report.stars = tally.stars;
  result.report.shots = tally.shots;
  result.report.fallen = tally.fallen;
  result.report.groups = tally.groups;
  result.report.longestReaction = tally.longestReaction;
  result.report.boostersUsed = tally.boostersUsed;
  result.report.checksum = checksum.value();
  result.ledgerFailure = evidenceFailure ? evidenceFailure : platform.LedgerFailure();
  result.record.frames = frame;
  result.record.result = FormatReport(result.report);
  result.draws = platform.LastResult() && reported ? platform.LastResult()->draws : platform.MatchDraws();
  return result;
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
std::uint64_t MatchSession::frame() const { return state_->frame; }
MatchRun MatchSession::Result() const { return state_->Result(); }

MatchRun MatchSession::Finish() {
  state_->ended = true;
  MatchRun run = state_->Result(std::move(state_->run));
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

MatchRun PlayMatch(const MatchSettings& settings) {
  eng::HeadlessDriver driver;
  MatchSession session(settings, driver);
  while (session.Step()) {
  }
  return session.Finish();
}

}  // namespace host
