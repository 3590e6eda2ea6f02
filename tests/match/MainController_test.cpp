/*
 * Checks the match controller from level start to result by driving a real game scene without a
 * window. The fixture's StartMatch writes a level, loads the scene and runs two frames; a test
 * then calls the controller's entry points directly, steps the headless driver and reads the
 * outcome from the scene's single instances, the score and the count of sounds played. Time moves
 * only with the driver's steps, so durations are bracketed by one check just before the moment and
 * one just after. Draws come from the scripted platform in the order they are made, which lets a
 * test choose the music track. Pop-up placement and clock formatting need no match and are tested
 * as plain calls.
 */
#include "match/MainController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/templates/MatchTemplates.h"
#include "core/GameState.h"
#include "core/MonoUtils.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "match/AnimCountFall.h"
#include "match/BonusText.h"
#include "match/CompleteDialog.h"
#include "match/Compliment.h"
#include "match/SpawnAndMoveObjects.h"
#include "match/TimerText.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "progress/Guide.h"
#include "shell/Music.h"
#include "shell/Texts.h"
#include "shooter/MatchBoosters.h"
#include "tests/match/GameSceneFixture.h"
#include "ui/TextLayout.h"

namespace Brivel {
namespace {

using fixture::GameSceneTest;
using fixture::TestLevel;
using CType = Compliment::Type;

// Gives a test a running match on level 1. A test that calls StartMatch again gets a new scene, so
// the controller, sign and dialogs must be fetched again through the accessors rather than kept
// from before.
class MatchTest : public GameSceneTest {
 public:
  void SetUp() override { StartMatch(1); }

  // Makes a group as an explosion would hand it over, but from loose balls in no chain, so a score
  // change comes from the compliment alone. The type is given, so no colour has to be drawn for
  // the balls.
  Sphere::List Group(int balls) {
    Sphere::List group;
    for (int i = 0; i < balls; ++i) {
      Sphere& ball = MakeBall(Sphere::Type::Sphere1);
      ball.transform().SetPosition({0.52f * static_cast<float>(i), 0, 0});
      group.emplace_back(&ball);
    }
    return group;
  }

  Compliment& Sign() { return *match().compliment; }
  // The sprite list is indexed by the enum's value, so its order has to match the order of
  // Compliment::Type.
  std::string SpriteOf(CType type) { return Sign().sprites[static_cast<std::size_t>(type)]; }
  bool ResultShowing() { return dialogs().IsDialogShowing(DialogType::Complete); }
};

// ---------------------------------------------------------------- level start

struct StartCase {
  // The leader's starting speed depends on the number of paths: 4 with one path, 3 with two.
  int paths;
  float leaderBeginSpeed;
};

// State is dirtied before each start, with a booster spent and a ball marked as flying, so the
// checks after it prove that the start resets them instead of finding them untouched.
TEST_F(MatchTest, LevelStartMakesOneChainControllerPerPathAndResetsTheMatchState) {
  for (StartCase c : {StartCase{1, 4}, StartCase{2, 3}}) {
    SCOPED_TRACE(c.paths);
    Utils::SetBoosterNumber(3, 0);  // the player owns none
    MatchBoosters::Spend(2);        // spent in an earlier match
    GameState::BeginFlying();
    StartMatch(5, {.numPaths = c.paths, .score = 3500});
    ASSERT_EQ(match().sphereControllers.size(), static_cast<std::size_t>(c.paths));
    for (int i = 0; i < c.paths; ++i) {
      const auto& controller = match().sphereControllers[static_cast<std::size_t>(i)];
      ASSERT_TRUE(controller);
      EXPECT_EQ(controller->index, i);
      EXPECT_EQ(controller->leaderBeginSpeed, c.leaderBeginSpeed);
      EXPECT_EQ(&controller->gameObject(), match().sphereControllersObject.get());
    }
    EXPECT_EQ(match().level, 5);
    EXPECT_EQ(match().numPaths, c.paths);
    EXPECT_EQ(match().progress->maxProgress, 3500);
    // A platform match gives one of each for the match alone and leaves what the player owns.
    for (int booster = 0; booster < MatchBoosters::kCount; ++booster) EXPECT_EQ(MatchBoosters::Count(booster), 1);
    // The one booster of each kind given for the match must not be written to the player's own
    // stock, which was set to 0 above.
    EXPECT_EQ(Utils::GetBoosterNumber(3), 0);
    EXPECT_TRUE(GameState::IsNormal());
    EXPECT_EQ(match().status, MainController::Status::Playing);
  }
  // The loop started level 5 twice and the fixture's own start was on level 1, so the attempts are
  // counted per level and once per start.
  EXPECT_EQ(Utils::GetNumAttempts(5), 2);
}

// The match track is drawn 1 s after the start, from Main1, Main1, Main3, after the cannon's first two balls.
TEST_F(MatchTest, TheMusicIsDrawnFromTheSharedSourceOneSecondAfterTheStart) {
  // The three values fall in the first, second and third of three equal slots. 0.5 is the telling
  // one: with one slot per distinct track it would fall in the second half and give Main3, but
  // here it gives Main1.
  struct Draw {
    float value;
    Music::Type track;
  };
  for (Draw d : {Draw{0.1f, Music::Type::Main1}, Draw{0.5f, Music::Type::Main1}, Draw{0.9f, Music::Type::Main3}}) {
    SCOPED_TRACE(d.value);
    // The two zeros feed the cannon's first two balls, so the third value is left for the track.
    // Another draw made earlier would take it and shift the script.
    platform.values = {0, 0, d.value};
    StartMatch(1);
    EXPECT_EQ(Music::instance->currentType, Music::Type::None);
    driver.StepSeconds(1);
    // An empty script after one second shows that the track has been drawn, though it is not yet
    // playing.
    EXPECT_TRUE(platform.values.empty());
    driver.StepSeconds(0.6f);  // the track starts once the source has faded out
    EXPECT_EQ(Music::instance->currentType, d.track);
  }
}

struct RefusedCase {
  const char* name;
  std::optional<std::string> file;  // none: no asset of that name
  const char* logged;
};

// A level the loader refuses starts no match: the error goes to the log and the return scene loads.
TEST_F(MatchTest, ARefusedLevelIsLoggedAndLeadsToTheReturnScene) {
  // One case for each way to fail: the asset is absent, its text does not parse, or it parses but
  // asks for more paths than are allowed.
  const RefusedCase cases[] = {
      {"no such level", std::nullopt, "Level_7: no level asset"},
      {"not JSON", "{ this is not", "Level_7.json"},
      {"three paths", R"({"numPaths": 3, "paths": {"controlPoints": []}})", "numPaths"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file the case before may have left, without which the missing-level case could
    // find one. Removing a file that is not there is no error.
    std::filesystem::remove(levels / "Level_7.json");
    if (c.file) WriteLevel(7, *c.file);
    eng::LogCapture log;
    // The scene is loaded by hand because StartMatch would overwrite the bad file with a valid
    // level and run two frames at once, while the checks below look at the state after the first.
    LevelController::SetCurrentLevel(7);
    driver.LoadScene(content::kGameScene);
    driver.Step();
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(world().FindObjectsOfType<SphereController>().empty());
    // The return scene becomes active one frame after the refusal, and the match controller's
    // instance is cleared with the scene it belonged to.
    driver.Step();
    EXPECT_EQ(world().activeSceneIndex(), content::kReturnScene);
    EXPECT_EQ(MainController::instance, nullptr);
  }
}

// ---------------------------------------------------------------- tips

struct TipCase {
  int level;
  bool switchBallsDone, skipBallDone, switchTipDone;
  std::optional<Guide::Type> shown;
};

TEST_F(MatchTest, TheMatchStartShowsAtMostOneTipByLevelAndDoneFlags) {
  using G = Guide::Type;
  // Level 4 brings the skip tip and level 3 the switch tip even when they are marked done, but
  // level 4 shows nothing until SwitchBalls is done. A tip not yet done shows on other levels too,
  // as at level 8, and an undone skip tip goes before level 3's own. The level 4 case without a
  // tip runs before the one with it, so no tip has been shown for that level when IsTipShown must
  // be false.
  const TipCase cases[] = {
      {4, false, true, true, std::nullopt},   {4, true, true, true, G::TipSkipBall},
      {9, true, true, true, std::nullopt},    {3, true, true, true, G::TipSwitchBalls},
      {3, true, false, true, G::TipSkipBall}, {8, true, true, false, G::TipSwitchBalls},
  };
  for (const TipCase& c : cases) {
    SCOPED_TRACE(c.level);
    Guide::SetDone(G::SwitchBalls, c.switchBallsDone);
    Guide::SetDone(G::TipSkipBall, c.skipBallDone);
    Guide::SetDone(G::TipSwitchBalls, c.switchTipDone);
    StartMatch(c.level);
    // Comparing an empty optional with a tip gives false, so a case without a tip demands that
    // neither shows.
    for (G tip : {G::TipSkipBall, G::TipSwitchBalls})
      EXPECT_EQ(GuideController::instance->IsShowing(tip), c.shown == tip) << Guide::TypeName(tip);
    EXPECT_EQ(Utils::IsTipShown(c.level), c.shown.has_value());
  }
}

// On a player's first match the swap tip shows; it never takes the pointer and is done at the first swap.
TEST_F(MatchTest, TheSwapTipShowsUntilTheFirstSwapAndNeverBlocksAShot) {
  GuideController::instance->UpdateList();
  ASSERT_TRUE(GuideController::instance->IsShowing(Guide::Type::SwitchBalls));
  // The press and release land on the tip itself; the Shoot sound below then proves that the tip
  // let the pointer through to the cannon.
  eng::Vec2 onTip{60, 0.22f * world().display().screenSize().y};
  driver.PointerDown(onTip);
  driver.Step();
  driver.PointerUp(onTip);
  EXPECT_EQ(Plays("Shoot"), 1);
  // Firing does not count as a swap, so the tip stays until the cannon itself is pressed.
  EXPECT_FALSE(Guide::IsDone(Guide::Type::SwitchBalls));
  driver.StepSeconds(0.3f);
  shooter().OnCannonPointerDown();
  EXPECT_TRUE(Guide::IsDone(Guide::Type::SwitchBalls));
  EXPECT_FALSE(GuideController::instance->IsShowing(Guide::Type::SwitchBalls));
}

// ---------------------------------------------------------------- streak and compliments

struct StreakCase {
  int streakBefore;
  int balls;
  std::optional<CType> compliment;
  int bonus;
};

// The group is counted into the streak first, then the rules are tried in order and the first
// match wins. With a streak of 4 and nine balls the streak becomes 5, which meets the GoodJob rule
// before the nine balls can reach Awesome, so the bonus is 500 and not 8000. Five balls on a
// streak of 6 likewise give GoodJob, although a streak of 7 alone would give Great.
TEST_F(MatchTest, EachExplosionGroupTakesTheFirstMatchingStreakRule) {
  const StreakCase cases[] = {
      {0, 3, std::nullopt, 0},        {1, 3, std::nullopt, 0},        {2, 3, CType::Threehit, 0},
      {3, 3, CType::Fourhit, 0},      {4, 3, CType::GoodJob, 500},    {5, 4, CType::Welldone, 1000},
      {6, 3, CType::Great, 2000},     {7, 3, CType::Excellent, 4000}, {8, 3, CType::Awesome, 8000},
      {0, 5, CType::GoodJob, 500},    {0, 6, CType::Welldone, 1000},  {0, 7, CType::Great, 2000},
      {0, 8, CType::Excellent, 4000}, {0, 9, CType::Awesome, 8000},  // a ninth ball on a fresh streak
      {4, 9, CType::GoodJob, 500},                                   // the same group as the fifth of a streak
      {6, 5, CType::GoodJob, 500},                                   // a group of five on a streak of seven
  };
  for (const StreakCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "streak " << c.streakBefore << ", " << c.balls << " balls");
    // The sign is put back to idle and its sprite emptied, so a sprite left by the case before
    // cannot pass for this one's; cases without a compliment expect it to stay empty.
    Sign().anim->Play("Idle");
    Sign().sRenderer->sprite.clear();
    match().numContinuousExplode = c.streakBefore;
    int before = Score();
    match().GiveCompliment(Group(c.balls));
    EXPECT_EQ(match().numContinuousExplode, c.streakBefore + 1);
    EXPECT_EQ(Sign().sRenderer->sprite, c.compliment ? SpriteOf(*c.compliment) : "");
    EXPECT_EQ(Score() - before, c.bonus);
  }
}

// A shot that explodes nothing resets the streak when the next shot is fired, not when it lands.
TEST_F(MatchTest, AShotWithoutAnExplosionResetsTheStreakAtTheNextShot) {
  for (int shot = 0; shot < 3; ++shot) {
    match().OnCannonShoot();
    driver.Step();
    match().GiveCompliment(Group(3));
    driver.Step();
  }
  EXPECT_EQ(match().numContinuousExplode, 3);
  match().OnCannonShoot();  // explodes nothing
  driver.Step();
  EXPECT_EQ(match().numContinuousExplode, 3);
  match().GiveCompliment(Group(3));  // a chain reaction still extends it
  EXPECT_EQ(match().numContinuousExplode, 4);
  driver.Step();
  // Nothing explodes between this shot and the next, so the next one finds a miss behind it and
  // sets the streak to 0.
  match().OnCannonShoot();
  driver.Step();
  match().OnCannonShoot();
  EXPECT_EQ(match().numContinuousExplode, 0);
}

struct FlightCase {
  eng::Vec3 from, target, control;
};

// Bonus points fly to the score along a curve bowed towards the middle of the board (−0.5 on a tie).
TEST_F(MatchTest, ABonusFliesToTheScoreAndPopsUpWhereItWasEarned) {
  // The control point lies 0.5 sideways from the midpoint between start and target. From (2, 0) to
  // (2, 4) the midpoint is (2, 2), and the bow towards x = 0 gives (1.5, 2); on the left side it
  // mirrors to (-1.5, 2).
  const FlightCase cases[] = {
      {{0, -2, 0}, {0, 2, 0}, {0.5f, 0, 0}},
      {{2, 0, 0}, {2, 4, 0}, {1.5f, 2, 0}},
      {{-2, 0, 0}, {-2, 4, 0}, {-1.5f, 2, 0}},
  };
  auto& flight = *match().GetComponent<SpawnAndMoveObjects>();
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y);
    MonoUtils::instance->scoreMoveTarget->transform().SetPosition(c.target);
    int before = Score();
    match().GiveCompliment(c.from, 500);
    // The points are added at once, before the flight arrives, so the score never waits for the
    // animation.
    EXPECT_EQ(Score() - before, 500);
    ASSERT_TRUE(flight.waypoints);
    ASSERT_EQ(flight.waypoints->size(), 3u);
    const auto& points = *flight.waypoints;
    EXPECT_NEAR(eng::Distance(points[0], c.from), 0, 1e-5f);
    // The control point is also lifted by 1 along negative z, and the flight ends 0.3 left of the
    // target. The midpoint is taken from the target itself, before that shift.
    EXPECT_NEAR(eng::Distance(points[1], c.control - eng::Vec3{0, 0, 1}), 0, 1e-5f);
    EXPECT_NEAR(eng::Distance(points[2], c.target - eng::Vec3{0.3f, 0, 0}), 0, 1e-5f);
    driver.StepSeconds(3);
    EXPECT_EQ(world().Find(content::kFlightPoint), nullptr);  // every copy went when it arrived
  }
}

// A 2 × 0.5 pop-up rising 1 in a 6 × 10 area: moved in only as far as it must be.
TEST(KeepPopupInside, MovesAPopupInJustFarEnoughToShowWholeAllTheWayUp) {
  const BoardArea area{-3, 3, -5, 5};
  struct Case {
    const char* name;
    eng::Vec3 at, kept;
  } cases[] = {
      {"inside", {1, 2, 0.5f}, {1, 2, 0.5f}},           {"past the left edge", {-2.9f, 0, 0}, {-2, 0, 0}},
      {"past the right edge", {3.5f, 0, 0}, {2, 0, 0}}, {"rising past the top", {0, 4, 0}, {0, 3.75f, 0}},
      {"below the bottom", {0, -5, 0}, {0, -4.75f, 0}}, {"in a corner", {-3, 5, 0}, {-2, 3.75f, 0}},
  };
  for (const Case& c : cases) {
    eng::Vec3 kept = KeepPopupInside(c.at, {2, 0.5f}, 1, area);
    EXPECT_NEAR(eng::Distance(kept, c.kept), 0, 1e-5f) << c.name << ": " << kept.x << ", " << kept.y;
  }
  // At 8 wide the left limit would be -3 + 4 = 1 and the right limit 3 - 4 = -1, so no position
  // fits and the centre of the area is used.
  eng::Vec3 wide = KeepPopupInside({2, 0, 0}, {8, 0.5f}, 1, area);
  EXPECT_EQ(wide.x, 0) << "a pop-up wider than the area is centred on it";
}

// Points won by the left edge of the board pop up where all of their text shows.
TEST_F(MatchTest, ABonusWonAtTheEdgeOfTheBoardPopsUpWhole) {
  match().GiveCompliment({-2.5f, 0, 0}, 4000);
  driver.Step();
  eng::SceneObject* popup = world().Find(content::kBonusText);
  ASSERT_NE(popup, nullptr);
  // Half the width of five characters, since the position is the middle of the text.
  float halfText = 5 * ui::kBoldAdvance * popup->GetComponent<eng::TextMesh>()->fontSize / 2;  // "+4000"
  float halfBoard = eng::Camera::main()->halfWidth();
  EXPECT_GE(popup->transform().position().x - halfText, -halfBoard - 1e-4f);
  EXPECT_LT(popup->transform().position().x, -2.5f + 0.5f) << "moved in no further than needed";
}

TEST_F(MatchTest, TheBonusPopupShowsThePointsAndFadesAfterSevenTenthsOfASecond) {
  match().GiveCompliment({1, 1, 0}, 2000);
  driver.Step();
  eng::SceneObject* popup = world().Find(content::kBonusText);
  ASSERT_NE(popup, nullptr);
  auto* text = popup->GetComponent<BonusText>();
  ASSERT_EQ(text->textMeshs.size(), 2u);
  for (const auto& mesh : text->textMeshs) EXPECT_EQ(mesh->text, "+2000");
  // Shortly before 0.7 s the text is still opaque; by about 1.05 s it has faded out, and by about
  // 1.35 s the object is gone as well.
  driver.StepSeconds(0.65f);
  EXPECT_EQ(text->textMeshs[0]->color.a, 1);
  driver.StepSeconds(0.4f);
  EXPECT_EQ(text->textMeshs[0]->color.a, 0);
  EXPECT_EQ(text->textMeshs[1]->color.a, 0);
  driver.StepSeconds(0.3f);
  EXPECT_EQ(world().Find(content::kBonusText), nullptr);
}

// ---------------------------------------------------------------- the end of a match

TEST_F(MatchTest, TheFifthFallEndsTheMatchAsALossAndTheCounterShowsWhatIsLeft) {
  std::vector<std::string> labels;
  for (int fall = 1; fall <= 6; ++fall) {
    // The fall is counted before the pop-up is made, because the label reads what is left at that
    // moment: after the first fall, 5 - 1 = 4.
    match().IncreaseFallingHole();
    eng::SceneObject& popup = world().Instantiate(content::kCountFall);
    labels.push_back(GetText(popup) + " " + popup.GetComponent<AnimCountFall>()->caption->text);
    EXPECT_EQ(match().status == MainController::Status::Completed, fall >= 5) << fall;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"4 falls left", "3 falls left", "2 falls left", "1 fall left",
                                              "0 falls left", "0 falls left"}));
  EXPECT_EQ(match().NumBallFallHoles(), 5);
  EXPECT_FALSE(match().isWin);
  EXPECT_EQ(Plays("Fail"), 1);
  EXPECT_EQ(Plays("Win"), 0);
  EXPECT_TRUE(ResultShowing());
}

TEST_F(MatchTest, OnCompleteActsOnceAndShowsTheTruncatedBarValue) {
  // The fraction .9 tells truncation from rounding, which would show 1235.
  match().progress->SetCurrent(1234.9f);
  match().isWin = true;
  match().OnComplete();
  // Turning the win into a loss before the second call makes a repeat audible: had it acted, the
  // Fail sound would have been played.
  match().isWin = false;
  match().OnComplete();
  EXPECT_EQ(Plays("Win"), 1);
  EXPECT_EQ(Plays("Fail"), 0);
  auto* result = dynamic_cast<CompleteDialog*>(dialogs().current.get());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->score, 1234);
  driver.Step();
  EXPECT_EQ(world().FindObjectsOfType<CompleteDialog>().size(), 1u);
}

struct ClearCase {
  const char* name;
  int paths;
  float bonusWalkSeconds;  // how far ahead the last path's bonuses end; 0 for a completeTime in the past
};

// The level is won when the last path is cleared, once its bonus walk is over.
TEST_F(MatchTest, ClearingTheLastPathWinsAfterTheLatestBonusWalk) {
  const ClearCase cases[] = {{"one path, nothing to wait for", 1, 0}, {"two paths", 2, 1.5f}};
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartMatch(2, {.numPaths = c.paths});
    // Sounds are compared with the count before the clear, so wins from an earlier case do not add
    // to this one.
    int wins = Plays("Win");
    float now = eng::Time::time();
    if (c.paths == 2) {
      match().SetCompleteTime(now + 0.5f);
      match().OnCompletePath(0);
      driver.StepSeconds(1);
      EXPECT_EQ(match().status, MainController::Status::Playing);
      // A second has gone by since the first reading. With the old value the 1.5 s walk would end
      // half a second from here, before the check at 1.4 s.
      now = eng::Time::time();
    }
    if (c.bonusWalkSeconds > 0) match().SetCompleteTime(now + c.bonusWalkSeconds);
    match().OnCompletePath(c.paths - 1);
    if (c.bonusWalkSeconds > 0) {
      EXPECT_TRUE(match().isWin);
      driver.StepSeconds(c.bonusWalkSeconds - 0.1f);
      EXPECT_EQ(match().status, MainController::Status::Playing);
      driver.StepSeconds(0.2f);
    }
    EXPECT_EQ(match().status, MainController::Status::Completed);
    EXPECT_EQ(Plays("Win") - wins, 1);
  }
}

TEST_F(MatchTest, TheBackKeyPausesOnlyWhileTheMatchIsPlaying) {
  driver.PressBack();
  driver.Step(2);
  EXPECT_TRUE(dialogs().IsDialogShowing(DialogType::Pause));
  EXPECT_EQ(eng::Time::timeScale(), 0);

  StartMatch(1);
  // The pause above stopped time, so the clock is set running again for the second half, where the
  // match is completed and the back key must open no pause dialog.
  eng::Time::SetTimeScale(1);
  match().OnComplete();
  driver.PressBack();
  driver.Step(2);
  EXPECT_FALSE(dialogs().IsDialogShowing(DialogType::Pause));
}

// ---------------------------------------------------------------- timed effects

TEST_F(MatchTest, TheBackwardEffectLastsOnePointThreeSeconds) {
  match().Backward();
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_EQ(Plays("MoveBack"), 1);
  driver.StepSeconds(1.25f);
  EXPECT_TRUE(GameState::IsBackwarding());
  driver.StepSeconds(0.1f);
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_TRUE(GameState::IsNormal());
}

// The pause item holds the chains for 5 s, then until everything in motion has settled.
TEST_F(MatchTest, ThePauseEffectEndsAfterFiveSecondsOnceTheMotionStatesAreNormal) {
  match().PauseByItem();
  EXPECT_TRUE(GameState::pauseByItem);
  EXPECT_EQ(Plays("Pause"), 1);
  GameState::BeginJoining();
  driver.StepSeconds(4.9f);
  EXPECT_TRUE(GameState::pauseByItem);
  driver.StepSeconds(1);
  EXPECT_TRUE(GameState::pauseByItem);
  GameState::EndJoining();
  driver.Step();
  EXPECT_FALSE(GameState::pauseByItem);
}

// ---------------------------------------------------------------- the match clock

TEST_F(GameSceneTest, OnlyALevelThatAsksForAClockCarriesOne) {
  StartMatch(1);
  EXPECT_FALSE(MainController::instance->timerText) << "no clock by default";
  TestLevel timed;
  // The level's JSON inserts this text as it is after the "attacks" key, so the text after the
  // closing bracket adds a further key to the level object. 90 seconds show as 01:30.
  timed.waves = R"([{"listBalls": "1 2 3", "delay": 0}], "countDownTime": 90)";
  StartMatch(2, timed);
  ASSERT_TRUE(MainController::instance->timerText);
  EXPECT_EQ(GetText(MainController::instance->timerText->gameObject()), "01:30");
}

TEST_F(MatchTest, ACountDownClockShowsEachSecondAndEndsTheMatchOneSecondAfterZero) {
  match().StartCountDown(3);
  ASSERT_TRUE(match().timerText);
  std::vector<std::pair<std::string, std::uint64_t>> shown;  // text and the frame it first showed
  std::uint64_t start = driver.frame();
  std::optional<std::uint64_t> ended;
  // Six seconds at 60 frames each, longer than the three seconds of counting and the one after
  // zero, so the end falls inside the loop.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    driver.Step();
    std::string text = GetText(match().timerText->gameObject());
    if (shown.empty() || shown.back().first != text) shown.emplace_back(text, driver.frame() - start);
    if (!ended && match().status == MainController::Status::Completed) ended = driver.frame() - start;
  }
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].first, "00:0" + std::to_string(3 - i));
    // Each text must hold for exactly 60 frames. If 00:03 first shows at frame f, 00:00 shows at f
    // + 180 and the match ends at f + 240, one second later.
    EXPECT_EQ(shown[i].second, shown[0].second + 60 * i);
  }
  ASSERT_TRUE(ended);
  EXPECT_EQ(*ended, shown[0].second + 4 * 60);
  EXPECT_EQ(Plays("Fail"), 1);
}

TEST_F(MatchTest, ACountUpClockNeverEndsTheMatch) {
  auto& clock = world().Instantiate(content::kMatchClock).GetComponentInChildren<TimerText>()->gameObject();
  auto& timer = *clock.GetComponent<TimerText>();
  // Set before the next frame is stepped, so that it is in place when the timer starts.
  timer.runOnStart = true;
  driver.StepSeconds(3.05f);
  EXPECT_EQ(GetText(clock), "00:03");
  EXPECT_EQ(match().status, MainController::Status::Playing);
}

struct FormatCase {
  bool hour, minute, second;
  int seconds;
  const char* text;
};

// 3725 s is 1 h 2 min 5 s. Without the hour field the hours are dropped and not carried into the
// minutes, giving 02:05 and not 62:05; hours and seconds without minutes also come out as 02:05.
TEST(TimerTextFormat, ShowsTheChosenFieldsOfADuration) {
  const FormatCase cases[] = {
      {false, true, true, 75, "01:15"},   {false, true, true, 3725, "02:05"}, {true, true, true, 3725, "01:02:05"},
      {true, true, false, 3725, "01:02"}, {true, false, true, 3725, "02:05"}, {false, true, true, 0, "00:00"},
  };
  for (const FormatCase& c : cases) {
    TimerText timer;
    timer.showHour = c.hour;
    timer.showMinute = c.minute;
    timer.showSecond = c.second;
    EXPECT_EQ(timer.Format(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace Brivel
