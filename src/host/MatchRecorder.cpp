#include "host/MatchRecorder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/Invariants.h"
#include "core/MatchDraws.h"
#include "core/MatchLink.h"
#include "core/Utils.h"
#include "host/Checksum.h"
#include "host/Installation.h"
#include "host/MatchSession.h"
#include "match/CProgress.h"
#include "match/Compliment.h"
#include "match/MainController.h"
#include "match/MatchEntry.h"
#include "match/ScoreNumber.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/World.h"
#include "platform/tournament/LocalPlatform.h"
#include "platform/tournament/MatchIdHash.h"
#include "progress/LevelController.h"

namespace host {
namespace {

constexpr std::size_t kRecordInputsRoom = 4096;
// A bot gives about one input every 12 frames, even in a match that runs to the time limit.
constexpr std::uint64_t kFramesPerRecordedInput = 8;
constexpr std::size_t kBoostersRoom = 32;  // boosters spent in one match, before the list grows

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
    boostersUsed.reserve(kBoostersRoom);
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

struct MatchRecorder::State {
  State(const MatchSettings& settings, const eng::World& world, eng::LocalPlatform& platform)
      : settings(settings),
        world(world),
        platform(platform),
        tally(world, settings.onEvent, settings.onSpawn),
        probe({.probe = &tally}) {}

  void FileEvidence();
  MatchRun Result(MatchRun base) const;

  const MatchSettings& settings;
  const eng::World& world;
  eng::LocalPlatform& platform;
  Tally tally;
  Installation probe;  // the tally as the chain's probe
  StateChecksum checksum;
  Brivel::ChainInvariants invariants;
  MatchRun run;
  double startTime = 0;
  std::uint64_t maxFrames = 0;
  std::uint64_t reportsBefore = 0;
  std::uint64_t frame = 0;
  bool reported = false;
  bool ended = true;  // until a match begins
  std::optional<std::string> evidenceFailure;
};

// Once the frame of the report has ended: the record beside the ledger, and the ledger's line with what
// verifying it needs. A record that cannot be written leaves the line without it, and says so.
void MatchRecorder::State::FileEvidence() {
  MatchRun now = Result(run);
  if (settings.replay) now.record.inputs = *settings.replay;
  std::string name;
  try {
    std::filesystem::path file = FreeRecordPath(platform.settings().ledgerPath, now.record.matchId, name);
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

MatchRun MatchRecorder::State::Result(MatchRun result) const {
  result.report.seconds = world.gameTime() - startTime;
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

MatchRecorder::MatchRecorder(const MatchSettings& settings, const eng::World& world, eng::LocalPlatform& platform)
    : state_(std::make_unique<State>(settings, world, platform)) {}

MatchRecorder::~MatchRecorder() = default;

void MatchRecorder::Begin(const eng::MatchInfo& match) {
  State& s = *state_;
  s.tally.Begin(s.world.frameCount());
  s.startTime = s.world.gameTime();
  s.reportsBefore = s.platform.Reports();
  s.run.record = RecordOf(s.settings, match);
  s.run.report.level = Brivel::LevelController::GetCurrentLevel();
  s.run.report.seed = match.seed;
  s.maxFrames = static_cast<std::uint64_t>(std::ceil(s.settings.maxSeconds / eng::kFixedStep - 1e-6));
  if (s.settings.endFrame) s.maxFrames = std::min(s.maxFrames, *s.settings.endFrame);
  s.ended = s.maxFrames == 0;
  // Play adds to the record without allocating: every checkpoint the frame limit allows (under 60 KB at
  // the longest limit), and the inputs a bot gives up to the limit (under 700 KB, of which only what is
  // used is ever touched); a player's longer record grows by doubling.
  auto longest = static_cast<std::uint64_t>(kLongestMatchSeconds / eng::kFixedStep);
  std::uint64_t limit = std::min(s.maxFrames, longest);
  s.run.record.checkpoints.reserve(static_cast<std::size_t>(limit / kCheckpointFrames));
  if (!s.settings.replay)
    s.run.record.inputs.reserve(std::max(kRecordInputsRoom, static_cast<std::size_t>(limit / kFramesPerRecordedInput)));
}

std::uint64_t MatchRecorder::nextFrame() const { return state_->frame + 1; }
std::vector<InputEvent>& MatchRecorder::inputs() { return state_->run.record.inputs; }

bool MatchRecorder::AfterStep() {
  State& s = *state_;
  if (s.ended) return false;
  ++s.frame;
  s.checksum.Fold(s.world, s.frame);
  if (s.frame % kCheckpointFrames == 0) s.run.record.checkpoints.push_back({s.frame, s.checksum.value()});
  s.tally.AfterFrame();
  s.run.report.frames = s.frame;
  if (s.settings.checkInvariants && LevelStarted()) {
    if ((s.run.violation = s.invariants.Check(s.world))) {
      s.run.violation->frame = s.frame;
      s.ended = true;
    }
  }
  if (!s.platform.CurrentMatch()) {
    s.reported = s.platform.Reports() > s.reportsBefore;
    s.ended = true;
  }
  if (s.platform.ReportWaiting()) s.FileEvidence();
  if (s.frame >= s.maxFrames) s.ended = true;
  return !s.ended;
}

bool MatchRecorder::ended() const { return state_->ended; }
bool MatchRecorder::reported() const { return state_->reported; }
std::uint64_t MatchRecorder::frame() const { return state_->frame; }
void MatchRecorder::End() { state_->ended = true; }
MatchRun MatchRecorder::Result() const { return state_->Result(state_->run); }
MatchRun MatchRecorder::TakeResult() { return state_->Result(std::move(state_->run)); }

}  // namespace host
