/*
 * Runs one match from level load to result. Start loads the level, adds one SphereController per
 * path and, if the level sets a time, a clock; after that, shots, explosions, cleared paths and
 * fallen balls are reported through the public methods. A win, too many fallen balls and the clock
 * all end in OnComplete, which moves status from Playing to Completed. The streak is
 * numContinuousExplode with two time stamps: GiveCompliment raises it and OnCannonShoot clears it.
 */
#include "match/MainController.h"

#include <array>
#include <string>

#include "core/LevelLoader.h"
#include "core/MatchDraws.h"
#include "core/MonoUtils.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "match/BonusText.h"
#include "match/CProgress.h"
#include "match/CompleteDialog.h"
#include "match/Compliment.h"
#include "match/ScoreNumber.h"
#include "match/SpawnAndMoveObjects.h"
#include "match/TimerText.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tournament/TournamentPlatform.h"
#include "progress/Guide.h"
#include "progress/LevelController.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "shooter/ItemPlacement.h"
#include "shooter/MatchBoosters.h"

namespace Brivel {

MainController* MainController::instance = nullptr;

namespace {

struct Award {
  std::optional<Compliment::Type> compliment;
  int bonus = 0;
};

// The first rule that matches wins, so a group of five on a streak of seven is a GoodJob.
Award StreakAward(int streak, int balls) {
  using T = Compliment::Type;
  if (streak == 5 || balls == 5) return {T::GoodJob, 500};
  if (streak == 6 || balls == 6) return {T::Welldone, 1000};
  if (streak == 7 || balls == 7) return {T::Great, 2000};
  if (streak == 8 || balls == 8) return {T::Excellent, 4000};
  if (streak > 8 || balls >= 9) return {T::Awesome, 8000};
  // Streaks of four and three earn a word but no points; the zero bonus makes GiveCompliment
  // return before the flight and the popup.
  if (streak == 4) return {T::Fourhit, 0};
  if (streak == 3) return {T::Threehit, 0};
  return {};
}

// Levels as bits of a mask: 0x54 holds 2, 4 and 6.
bool LevelIn(unsigned mask, int level) { return level >= 0 && level < 32 && ((mask >> level) & 1u) != 0; }

}  // namespace

void MainController::Awake() {
  BaseController::Awake();
  instance = this;
  // Before any play: every stream of the match takes its seed now, in a fixed order.
  MatchDraws::Begin(eng::TournamentPlatform::Instance());
}

void MainController::OnDestroy() {
  // Another controller may have registered itself in its Awake by now, and its pointer must not be
  // wiped.
  if (instance == this) instance = nullptr;
}

void MainController::Start() {
  BaseController::Start();
  StartLevel();
}

void MainController::StartLevel() {
  MatchBoosters::Begin();
  level = LevelController::GetCurrentLevel();
  std::optional<Attacks> loaded = LoadLevelAsset();
  if (!loaded) {
    // A level that cannot be played starts no match: back to the return scene.
    status = Status::Completed;
    CUtils::DoLoadScene(kReturnSceneIndex);
    return;
  }
  attacks = std::move(*loaded);
  numPaths = attacks.numPaths;
  // The path controllers share this static copy, so it is set before the first of them is added.
  SphereController::attacks = attacks;
  // Slot i belongs to the controller whose index is i.
  sphereControllers.assign(static_cast<std::size_t>(numPaths), nullptr);
  for (int i = 0; i < numPaths; ++i) {
    auto& controller = sphereControllersObject->AddComponent<SphereController>();
    controller.index = i;
    controller.leaderBeginSpeed = numPaths == 2 ? 3.0f : 4.0f;
    sphereControllers[static_cast<std::size_t>(i)] = &controller;
  }
  if (progress) progress->maxProgress = static_cast<float>(attacks.score);
  GameState::Init();
  Timer::Schedule(this, kMusicDelaySeconds, [] {
    // Main1 fills two of the three slots, so an even draw picks it twice as often as Main3.
    static constexpr std::array<Music::Type, 3> kTracks = {Music::Type::Main1, Music::Type::Main1, Music::Type::Main3};
    Music::Play(kTracks[static_cast<std::size_t>(MatchDraws::Music().RandomRange(0, 3))]);
  });
  ShowTip();
  // Reached only after a successful load, so a level that fails to load counts no attempt.
  Utils::IncreaseNumAttempts(level);
  if (attacks.countDownTime > 0) StartCountDown(attacks.countDownTime);
}

std::optional<Attacks> MainController::LoadLevelAsset() {
  std::string name = LevelAssetName(level);
  try {
    std::optional<std::filesystem::path> file = world().FindAsset(name, ".json");
    // Thrown rather than returned, so that a missing asset takes the same path as a LevelError
    // from reading the file: logged, then an empty result.
    if (!file) throw LevelError(name, "", "no level asset of this name");
    return LoadAttacksFile(*file);
  } catch (const LevelError& error) {
    eng::Log::Error(error.what());
    return std::nullopt;
  }
}

void MainController::ShowTip() {
  using Type = Guide::Type;
  // No tip is shown until the SwitchBalls guide is done.
  if (!Guide::IsDone(Type::SwitchBalls)) return;
  std::optional<Type> tip;
  // 0xA8 holds levels 3, 5 and 7. The skip tip comes first: level 3 gets the switch tip only once
  // TipSkipBall is done. Outside its mask a tip is chosen only while it is not yet done.
  if (LevelIn(0x54, level) || !Guide::IsDone(Type::TipSkipBall))
    tip = Type::TipSkipBall;
  else if (LevelIn(0xA8, level) || !Guide::IsDone(Type::TipSwitchBalls))
    tip = Type::TipSwitchBalls;
  if (!tip) return;
  if (GuideController::instance) GuideController::instance->Show(*tip);
  Utils::ShowTip(level);
}

void MainController::Update() {
  state = &GameState::states;
  if (world().input().backKeyDown() && status == Status::Playing && DialogController::instance)
    DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void MainController::OnCompletePath(int) {
  ++numCompletePaths;
  // With two paths the first report is only counted; the second makes the win.
  if (numCompletePaths != numPaths) return;
  isWin = true;
  // completeTime is the latest moment passed to SetCompleteTime. At time 10 with completeTime 12.5
  // the result waits 2.5 s, while a moment already past completes at once. status stays Playing
  // during the wait, so ScoreNumber still accepts points.
  float delay = completeTime - eng::Time::time();
  if (delay <= 0)
    OnComplete();
  else
    Invoke([this] { OnComplete(); }, delay);
}

void MainController::SetCompleteTime(float time) {
  if (time > completeTime) completeTime = time;
}

void MainController::OnComplete() {
  // The delayed win, the fall limit and the clock can each arrive here; the first one ends the
  // match and later calls do nothing.
  if (status == Status::Completed) return;
  status = Status::Completed;
  if (DialogController* dialogs = DialogController::instance) {
    if (auto* result = dynamic_cast<CompleteDialog*>(dialogs->GetDialog(DialogType::Complete))) {
      // The result takes its score from the progress bar, cut to a whole number, not from
      // ScoreNumber.
      result->score = progress ? static_cast<int>(progress->Current()) : 0;
      dialogs->ShowDialog(result, DialogShow::REPLACE_CURRENT);
    }
  }
  // isWin starts false and is set by the last cleared path, so a clock that runs out before that
  // plays Fail.
  Sound::Play(isWin ? Sound::Others::Win : Sound::Others::Fail, 0.5f);
}

void MainController::IncreaseFallingHole() {
  if (status != Status::Playing) return;
  ++numBallFallHoles_;
  // The first four falls are only counted; the fifth ends the match as lost.
  if (numBallFallHoles_ < kFallLimit) return;
  isWin = false;
  OnComplete();
}

void MainController::GiveCompliment(const Sphere::List& group) {
  // OnCannonShoot compares this stamp with the last shot's to tell whether that shot hit.
  lastSuccessShootTime = eng::Time::time();
  ++numContinuousExplode;
  int balls = static_cast<int>(group.size());
  Award award = StreakAward(numContinuousExplode, balls);
  if (award.compliment && compliment) compliment->DoTask(*award.compliment);
  if (award.bonus == 0) return;
  // The bonus starts from the middle ball, index 2 in a group of five. If that reference is empty,
  // the bonus is not given.
  if (Sphere* middle = group[static_cast<std::size_t>(balls / 2)].Peek())
    GiveCompliment(middle->transform().position(), award.bonus);
}

eng::Vec3 MainController::FlightControlPoint(eng::Vec3 from, eng::Vec3 to) {
  eng::Vec3 toTarget = to - from;
  // The direction turned a quarter and cut to length 0.5. From (0,2) to (4,2) it is (0,0.5), the
  // midpoint is (2,2), and the candidates are (2,2.5) and (2,1.5); the second is nearer the origin
  // and is returned.
  eng::Vec3 side = eng::Vec3{-toTarget.y, toTarget.x, 0}.Normalized() * 0.5f;
  eng::Vec3 middle = (from + to) * 0.5f;
  // The curve bows towards the middle of the board; on a tie to the −0.5 side.
  return (middle + side).Length() < (middle - side).Length() ? middle + side : middle - side;
}

void MainController::GiveCompliment(eng::Vec3 position, int bonus) {
  MonoUtils* registry = MonoUtils::instance.get();
  // Without a registry or a move target the flight heads for the world origin.
  eng::Vec3 target =
      registry && registry->scoreMoveTarget ? registry->scoreMoveTarget->transform().position() : eng::Vec3{};
  eng::Vec3 control = FlightControlPoint(position, target);
  if (auto* flight = GetComponent<SpawnAndMoveObjects>()) {
    // Set before DoTask is started, since DoTask copies the waypoints when it begins.
    flight->SetWaypoints({position, control - eng::Vec3{0, 0, 1}, target - eng::Vec3{0.3f, 0, 0}});
    flight->StartRoutine(flight->DoTask());
  }
  // The points count at once, without waiting for the flight to arrive, and also when no popup can
  // be shown.
  if (ScoreNumber::instance) ScoreNumber::instance->AddScore(bonus);
  if (!registry || registry->bonusText.empty()) return;
  eng::SceneObject& popup = world().Instantiate(registry->bonusText, position);
  eng::Ref<BonusText> text = popup.GetComponent<BonusText>();
  if (!text) return;
  text->text = "+" + std::to_string(bonus);
  // The popup's alpha holds for the 0.7 s delay, then runs from 1 to 0 in 0.3 s. The callback
  // tests its reference on each step because the popup may be gone before the fade ends.
  world().tweens().ValueTo(popup, 1, 0,
                           [text](float alpha) {
                             if (text) text->OnUpdate(alpha);
                           },
                           {.time = kBonusFadeSeconds, .delay = kBonusFadeDelay});
}

void MainController::OnCannonShoot() {
  // A miss is noticed one shot later. With shots at 10 and 12 and an explosion at 11, the second
  // shot sees 10 < 11 and keeps the streak; without the explosion the last shot is newer than the
  // last success and the count returns to 0.
  if (lastShootTime > lastSuccessShootTime) numContinuousExplode = 0;
  lastShootTime = eng::Time::time();
}

void MainController::Backward() {
  GameState::BeginBackwarding();
  for (const auto& controller : sphereControllers)
    if (controller) controller->BeginBackwarding();
  // Undone in the reverse order of the start: the controllers leave the backward state first, then
  // the shared game state.
  Timer::Schedule(this, Const::BACKWARD_TIME, [this] {
    for (const auto& controller : sphereControllers)
      if (controller) controller->EndBackwarding();
    GameState::EndBackwarding();
  });
  Sound::Play(Sound::Others::MoveBack, 0.5f);
}

void MainController::PauseByItem() {
  Sound::Play(Sound::Others::Pause, 0.5f);
  StartRoutine(PauseRoutine());
}

eng::Routine MainController::PauseRoutine() {
  GameState::pauseByItem = true;
  for (const auto& controller : sphereControllers)
    if (controller) controller->StopAll();
  co_await eng::WaitSeconds(Const::PAUSE_TIME);
  // After PAUSE_TIME the spheres stay stopped until the game state is normal, so the pause can
  // last longer than its constant.
  co_await eng::WaitUntil([] { return GameState::IsNormal(); });
  GameState::pauseByItem = false;
  for (const auto& controller : sphereControllers)
    if (controller) controller->Resume();
}

int MainController::GetTotalBalls() const {
  int total = 0;
  for (const auto& controller : sphereControllers)
    if (controller) total += static_cast<int>(controller->spheres.size());
  return total;
}

// Levels that ask for items get them from the placement policy; others draw nothing here.
void MainController::SpawnRandomItem(const Sphere::List& group) {
  if (attacks.spawnItems) ItemPlacement::Of(gameObject()).OnExplosion(group, attacks.itemConfig);
}

void MainController::StartCountDown(int seconds) {
  // Without a usable template the level goes on with no clock.
  if (matchClock.empty() || !world().HasTemplate(matchClock)) {
    eng::Log::Error("MainController: no match clock template \"" + matchClock + "\"");
    return;
  }
  eng::SceneObject& clock = world().Instantiate(matchClock);
  timerText = clock.GetComponentInChildren<TimerText>();
  if (!timerText) return;
  // TimerText::Start shows timeValue and reads runOnStart, so these fields must be set before it
  // runs.
  timerText->countUp = false;
  timerText->timeValue = seconds;
  timerText->runOnStart = true;
}

}  // namespace Brivel
