// The whole way a player goes: first scene, logo, menu, the platform over the return scene, a match
// played to its end by the simulator's greedy bot, the result, the return scene, and a second match.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/ShellTemplates.h"
#include "host/Inputs.h"
#include "host/bots/Board.h"
#include "host/bots/Bots.h"
#include "match/CompleteDialog.h"
#include "match/MainController.h"
#include "match/ScoreNumber.h"
#include "platform/engine/Camera.h"
#include "progress/LevelController.h"
#include "shell/DialogController.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/FirstSceneController.h"
#include "shell/ScreenFader.h"
#include "shell/Texts.h"
#include "tests/shell/ShellFixture.h"
#include "ui/TutorialContainer.h"

namespace Brivel {
namespace {

constexpr int kMaxMatchFrames = 60 * 60 * 15;

class FlowTest : public fixture::ShellGameTest {
 public:
  struct Outcome {
    int shownScore = -1;  // what the result dialog showed last
    bool finished = false;
  };

  // Starts a match on the platform and lets the bot play it until the score is reported.
  Outcome PlayMatch(std::uint64_t seed) {
    platform.StartMatch({{"minLevel", "1"}, {"maxLevel", "3"}, {"boosters", "4"}}, seed);
    driver.Step();
    EXPECT_EQ(world().activeSceneIndex(), content::kGameScene);
    host::BoardWatcher watcher;
    host::Inputs inputs;  // the menus' route, which the bot's world points take to the screen
    std::unique_ptr<host::Bot> bot = host::MakeBot(host::BotKind::Greedy, seed);
    Outcome outcome;
    eng::Ref<CompleteDialog> result;
    for (std::uint64_t frame = 1; frame <= kMaxMatchFrames && platform.CurrentMatch(); ++frame) {
      std::vector<host::InputEvent> acts;
      if (!result) bot->Act(watcher.Observe(world()), frame, acts);
      for (const host::InputEvent& event : acts) inputs.Add(event);
      inputs.DeliverToScreen(driver);
      driver.Step();
      if (DialogController::instance && !result)
        result = dynamic_cast<CompleteDialog*>(DialogController::instance->current.get());
      if (result) outcome.shownScore = std::stoi(GetText(*result->scoreText));
    }
    outcome.finished = !platform.CurrentMatch();
    return outcome;
  }
};

TEST_F(FlowTest, FromTheFirstSceneThroughTwoMatchesAndBack) {
  driver.LoadScene(content::kFirstScene);
  ASSERT_NE(FirstSceneController::instance, nullptr);
  EXPECT_FALSE(eng::Log::IsEnabled());
  eng::Log::SetEnabled(true);
  ASSERT_NE(DonotDestroyOnLoad::instance, nullptr);
  ASSERT_NE(ScreenFader::instance, nullptr);
  auto* logo = world().FindObjectOfType<Logo>();
  ASSERT_NE(logo, nullptr);
  eng::SceneObject* menu = logo->Menu.get();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(analytics.Requests().empty());

  // The logo plays its clip, then the menu fades in and analytics is switched on.
  driver.StepSeconds(content::kLogoSeconds + 0.7f);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FLOAT_EQ(menu->GetComponent<eng::UiCanvasGroup>()->alpha, 1);
  EXPECT_EQ(analytics.Requests().size(), 2u);
  // The first time, the how-to-play tutorial opens over the menu and holds the game still.
  auto* tutorials = world().FindObjectOfType<ui::TutorialContainer>();
  ASSERT_NE(tutorials, nullptr);
  EXPECT_TRUE(tutorials->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  Click("Close");
  EXPECT_FALSE(tutorials->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1);

  Click("Play");
  EXPECT_EQ(world().activeSceneIndex(), content::kReturnScene);
  ASSERT_TRUE(platform.IsLaunched());

  for (std::uint64_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    Outcome outcome = PlayMatch(seed);
    ASSERT_TRUE(outcome.finished) << "the match did not end";
    ASSERT_TRUE(platform.LastResult());
    EXPECT_EQ(platform.LastResult()->match.seed, seed);
    EXPECT_GT(platform.LastResult()->score, 0);
    EXPECT_EQ(outcome.shownScore, platform.LastResult()->score);
    int level = LevelController::GetCurrentLevel();
    EXPECT_TRUE(level == 1 || level == 2) << level;
    driver.Step();
    EXPECT_EQ(world().activeSceneIndex(), content::kReturnScene);
    EXPECT_EQ(MainController::instance, nullptr);
    // The keep-alive group came along all the way.
    EXPECT_NE(ScreenFader::instance, nullptr);
  }
}

}  // namespace
}  // namespace Brivel
