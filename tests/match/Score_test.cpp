/*
 * Drives scoring in a started game scene and reads back what the player would see: score text,
 * progress bar and stars, compliment sign, fall counter and result dialog. Most tests share a
 * fixture that starts a match with a score setting of 2000, then add points through ScoreNumber
 * and step the driver so timed behaviour can play out. The result tests end the match through
 * OnComplete, which brings up the dialog, and follow it until the score is reported and the return
 * scene is active. Points have to be added before the match ends, because later ones are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/ScreenLayout.h"
#include "content/templates/MatchTemplates.h"
#include "match/AnimCountFall.h"
#include "match/CProgress.h"
#include "match/CTextNumber.h"
#include "match/CompleteDialog.h"
#include "match/Compliment.h"
#include "match/ScoreNumber.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ui.h"
#include "shell/Texts.h"
#include "tests/match/GameSceneFixture.h"

namespace Brivel {
namespace {

using fixture::GameSceneTest;

class ScoreTest : public GameSceneTest {
 public:
  // 2000 is the full-bar score here; the star thresholds and the bar width are fractions of it.
  void SetUp() override { StartMatch(1, {.score = 2000}); }

  CProgress& Bar() { return *match().progress; }
  // Counts the active star objects, so what is drawn can be checked separately from what
  // GetReachedTarget reports.
  int StarsLit() {
    int lit = 0;
    for (const auto& star : Bar().stars) lit += star->activeSelf() ? 1 : 0;
    return lit;
  }
};

TEST_F(ScoreTest, TheScoreCountsOnlyWhileTheMatchIsPlaying) {
  ScoreNumber::instance->AddScore(156);
  ScoreNumber::instance->AddScore(260);
  EXPECT_EQ(Score(), 416);
  EXPECT_EQ(GetText(ScoreNumber::instance->gameObject()), "416");
  EXPECT_EQ(Bar().Current(), 416);
  match().OnComplete();
  // These points arrive after the end, so the number and the bar both stay at 156 + 260 = 416.
  ScoreNumber::instance->AddScore(1000);
  EXPECT_EQ(Score(), 416);
  EXPECT_EQ(Bar().Current(), 416);
}

struct StarStep {
  int add;
  int stars;
};

// Thresholds 0.3, 0.6 and 0.9 of 2000: stars at 600 and 1800 points; more points add none.
TEST_F(ScoreTest, StarsLightAtTheirThresholdsAndTheBarWidthFollowsTheScore) {
  ASSERT_EQ(Bar().targetsPercent, (std::vector<float>{0.3f, 0.6f, 0.9f}));
  float fullWidth = Bar().maxWidth;
  ASSERT_GT(fullWidth, 0);
  int total = 0;
  // The running totals are 599, 600, 1199, 1200, 1799, 1800 and 6800, so each threshold is tried
  // one point short and then exactly met.
  for (StarStep step : {StarStep{599, 0}, {1, 1}, {599, 1}, {1, 2}, {599, 2}, {1, 3}, {5000, 3}}) {
    ScoreNumber::instance->AddScore(step.add);
    total += step.add;
    SCOPED_TRACE(total);
    EXPECT_EQ(Bar().GetReachedTarget(), step.stars);
    EXPECT_EQ(StarsLit(), step.stars);
    // The width stops growing at the full score: a total of 600 gives 0.3 of the full width, while
    // 6800 would give 3.4 and is held at 1.
    EXPECT_NEAR(Bar().rectransform->sizeDelta.x, std::min(total / 2000.0f, 1.0f) * fullWidth, 1e-3f);
  }
}

TEST_F(ScoreTest, AThresholdOfZeroIsReachedOnTheFirstRefreshAndOneAboveOneNever) {
  eng::SceneObject& object = world().CreateObject("Bar");
  auto& bar = object.AddComponent<CProgress>();
  bar.targetsPercent = {0, 1.5f};
  // The bar works out its reached targets during a frame, so one has to pass before the flags are
  // read.
  driver.Step();
  EXPECT_EQ(bar.reachTargets, (std::vector<bool>{true, false}));
  // However large the value, the 1.5 threshold stays unreached, and the count of 1 comes from the
  // zero threshold.
  bar.SetCurrent(1e9f);
  EXPECT_EQ(bar.GetReachedTarget(), 1);
}

// A compliment asked for while the previous one still plays is dropped; the sign keeps its word.
TEST_F(ScoreTest, TheComplimentSignShowsOnlyFromIdle) {
  Compliment& sign = *match().compliment;
  const auto* word = sign.transform().Find("Word")->gameObject().GetComponent<eng::TextMesh>();
  EXPECT_FALSE(sign.sRenderer->visible || word->visible) << "hidden while idle";
  sign.DoTask(Compliment::Type::Threehit);
  driver.Step(2);
  EXPECT_EQ(sign.anim->currentStateName(), "Show");
  EXPECT_TRUE(sign.sRenderer->visible && word->visible);
  EXPECT_EQ(word->text, "Three hit!");
  sign.DoTask(Compliment::Type::Awesome);
  // The second request came while the first was showing, so the sprite is still the one for
  // Threehit, at index 0.
  EXPECT_EQ(sign.sRenderer->sprite, sign.sprites[0]);
  // 1.2 s outlasts the show, which puts the sign back to idle and ready for the next request.
  driver.StepSeconds(1.2f);
  EXPECT_FALSE(sign.sRenderer->visible || word->visible) << "hidden again once shown";
  sign.DoTask(Compliment::Type::Awesome);
  EXPECT_EQ(sign.sRenderer->sprite, sign.sprites[6]);
  driver.Step(2);
  EXPECT_EQ(word->text, "Awesome!");
}

// The fall counter grows and fades in real time, so it plays out under a paused game; it rises in game time.
TEST_F(ScoreTest, TheFallCounterGrowsAndFadesInRealTimeAndThenGoes) {
  eng::SceneObject& popup = world().Instantiate(content::kCountFall, eng::Vec3{1, 1, 0});
  // The reference turns empty once the popup is destroyed, which is how its removal is seen below.
  eng::Ref<eng::SceneObject> alive(&popup);
  EXPECT_EQ(popup.transform().localScale().x, 0);
  // With game time stopped, the scale and fade still advance but the rise does not, so y stays at
  // 1.
  eng::Time::SetTimeScale(0);
  driver.StepSeconds(0.36f);
  EXPECT_NEAR(popup.transform().localScale().x, 1, 1e-5f);
  EXPECT_NEAR(popup.transform().position().y, 1, 1e-5f);
  EXPECT_GT(popup.GetComponent<eng::UiCanvasGroup>()->alpha, 0.9f);
  EXPECT_GT(popup.GetComponent<AnimCountFall>()->caption->color.a, 0.9f) << "the caption fades with the number";
  driver.StepSeconds(0.4f);
  EXPECT_FALSE(alive);
  // The second popup needs running game time: it climbs from y = 1 to y = 2.
  eng::Time::SetTimeScale(1);

  eng::SceneObject& rising = world().Instantiate(content::kCountFall, eng::Vec3{1, 1, 0});
  driver.StepSeconds(0.55f);  // its first frame, then the rise
  EXPECT_NEAR(rising.transform().position().y, 2, 1e-4f);
}

// A ball that falls into a hole in the top corner: the counter and its caption rise inside the board,
// under the top bar, instead of off the edge.
TEST_F(ScoreTest, TheFallCounterByTheTopCornerRisesWhereItShowsWhole) {
  eng::SceneObject& popup = world().Instantiate(content::kCountFall, eng::Vec3{-2.6f, 3.4f, 0});
  driver.StepSeconds(0.6f);
  eng::Vec3 at = popup.transform().position();
  // Half the caption lies to each side of the centre, so at the spawn point its left edge would be
  // at -2.6 - 0.75 = -3.35.
  EXPECT_GE(at.x - 0.75f, -eng::Camera::main()->halfWidth() - 1e-4f) << "the caption, 1.5 wide, shows whole";
  EXPECT_LE(at.y + 0.6f, content::layout::kTopBandBottom + 1e-4f) << "it stays under the top bar";
  EXPECT_GT(at.y, 2) << "and rose";
}

TEST(CTextNumberTest, StartsAtItsDefaultAndShowsWhatItIsSet) {
  eng::World world;
  eng::SceneObject& object = world.CreateObject("Label");
  object.AddComponent<eng::UiText>();
  auto& label = object.AddComponent<CTextNumber>();
  EXPECT_EQ(label.Number(), 0);
  label.SetNumber(42);
  EXPECT_EQ(GetText(object), "42");
}

// ---------------------------------------------------------------- the result dialog

struct CountCase {
  // step is the amount added per count, steps the number of text changes expected until the full
  // score shows.
  int score;
  int step;
  int steps;
};

class ResultTest : public ScoreTest {
 public:
  // Relies on OnComplete having made the result dialog the current one; the cast would give null
  // for another dialog type.
  CompleteDialog& Finish(int score) {
    ScoreNumber::instance->AddScore(score);
    match().OnComplete();
    return *dynamic_cast<CompleteDialog*>(dialogs().current.get());
  }
};

// The count-up shows the score in max(1, score / 52) steps, one per 0.01 s, then "animate", then
// submits 5 s later.
TEST_F(ResultTest, TheResultCountsTheScoreUpThenSubmitsItOnceAndReturns) {
  // For 1000 the step is 1000 / 52 = 19; 52 steps reach 988 and a 53rd, shortened one lands on
  // 1000. For 26 the division gives 0, so the step is raised to 1.
  const CountCase cases[] = {{0, 1, 0}, {26, 1, 26}, {520, 10, 52}, {1000, 19, 53}, {103, 1, 103}};
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.score);
    StartMatch(1, {.score = 2000});
    platform.reported.clear();
    CompleteDialog& result = Finish(c.score);
    // The dialog goes away with its scene, so the loop checks this reference before touching the
    // score text again.
    eng::Ref<CompleteDialog> dialog(&result);
    EXPECT_EQ(CompleteDialog::CountStep(c.score), c.step);
    std::vector<std::string> shown;
    std::string last = GetText(*result.scoreText);
    int framesToAnimate = -1;
    // Eight seconds cover the longest case: 0.4 s of waiting, 103 frames of counting and 5 s until
    // the submit, about 7.1 s.
    for (int frame = 0; dialog && frame < 60 * 8; ++frame) {
      driver.Step();
      if (!dialog) break;
      std::string text = GetText(*result.scoreText);
      if (text != last) shown.push_back(last = text);
      if (framesToAnimate < 0 && result.scoreAnim->currentStateName() == "Pulse") framesToAnimate = frame;
    }
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.steps));
    if (c.steps > 0) {
      EXPECT_EQ(shown.front(), std::to_string(c.step));
      EXPECT_EQ(shown.back(), std::to_string(c.score));
    }
    // 0.4 s before the count, one frame per step.
    EXPECT_NEAR(framesToAnimate, 24 + c.steps + 1, 2);
    EXPECT_EQ(platform.reported, (std::vector<std::int32_t>{c.score}));
    EXPECT_EQ(world().activeSceneIndex(), content::kReturnScene);
  }
}

TEST_F(ResultTest, ASubmitFromTheDialogBeforeTheCountEndsIsTheOnlyOne) {
  // 5000 counts in steps of 96, so 53 steps are due and the half second below ends well inside the
  // count.
  CompleteDialog& result = Finish(5000);
  driver.StepSeconds(0.5f);
  result.SubmitScore();
  // The full score is reported, not the partly counted number on screen.
  EXPECT_EQ(platform.reported, (std::vector<std::int32_t>{5000}));
  // Runs past the moment, about 6.3 s after the end of the match, when the dialog would have
  // submitted by itself.
  driver.StepSeconds(7);
  EXPECT_EQ(platform.reported.size(), 1u);
  EXPECT_EQ(world().activeSceneIndex(), content::kReturnScene);
}

}  // namespace
}  // namespace Brivel
