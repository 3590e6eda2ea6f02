// The widgets the shell's screens are made of: level buttons, tabs, the safe area, the tutorial
// container and the notification badge.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/LevelLoader.h"
#include "platform/engine/Animator.h"
#include "platform/store/KeyValueStore.h"
#include "progress/LevelController.h"
#include "shell/NotificationAlert.h"
#include "shell/ScreenFader.h"
#include "tests/shell/ShellFixture.h"
#include "ui/LevelButton.h"
#include "ui/TabStrip.h"
#include "ui/TutorialContainer.h"

namespace Brivel {
namespace {

class WidgetsTest : public fixture::ShellGameTest {};

// Level_1.json, Level_2.json ... up to the first number without a file, as the map counts them.
std::size_t ShippedLevelCount() {
  std::size_t count = 0;
  while (std::filesystem::exists(LevelFilePath(ORB_CONTENT_DIR, static_cast<int>(count) + 1))) ++count;
  return count;
}

TEST_F(WidgetsTest, AnUnlockedLevelButtonPlaysItsLevelALockedOneOnlySaysWhatOpensIt) {
  // Progress is stored before the map scene is loaded, so it is already in place when the buttons
  // are created.
  LevelController::SetUnlockLevel(2);
  LevelController::SetNumStar(1, 3);
  driver.LoadScene(content::kMapScene);
  driver.Step();
  auto buttons = world().FindObjectsOfType<ui::LevelButton>();
  ASSERT_EQ(buttons.size(), ShippedLevelCount());
  ASSERT_GE(buttons.size(), 4u);  // the presses below need a fourth level
  // The list counts from 0, so index 3 is the button of level 4, two past the last unlocked level.
  EXPECT_TRUE(buttons[3]->lockIcon->activeSelf());
  Click("Level4");
  // As long a wait as the one that brings up the game scene after the press on level 2, so a scene
  // change started by the locked button would show.
  driver.StepSeconds(0.5f);
  EXPECT_EQ(world().activeSceneIndex(), content::kMapScene);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 1);
  Click("Level2");
  EXPECT_EQ(LevelController::GetCurrentLevel(), 2);
  // Checked before any frame is stepped: the level is chosen at once, while the scene changes only
  // after the fade has run.
  EXPECT_FALSE(ScreenFader::instance->IsIdle());  // through the fader
  driver.StepSeconds(0.5f);
  EXPECT_EQ(world().activeSceneIndex(), content::kGameScene);
}

TEST_F(WidgetsTest, TheTutorialOpensByItselfOnlyTheFirstTime) {
  driver.LoadScene(content::kHomeScene);
  auto* container = world().FindObjectOfType<ui::TutorialContainer>();
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(container->OpenFirstTime());
  // The key is part of the stored data, so spelling it differently would forget who has already
  // seen the tutorial.
  EXPECT_EQ(store.GetInt("FIRSTTUTORR", 0), 1);
  // An open tutorial stops game time, and closing it has to set the scale back to 1 or the game
  // would stay frozen.
  EXPECT_EQ(eng::Time::timeScale(), 0);
  Click("Close");
  EXPECT_FALSE(container->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_FALSE(container->OpenFirstTime());
  EXPECT_FALSE(container->IsOpen());
  container->Open();  // on request it always opens
  driver.Step();
  auto* tutorial = world().FindObjectOfType<ui::Tutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->pages.size(), 5u);
  EXPECT_TRUE(tutorial->pages[0]->activeSelf());
  EXPECT_FALSE(tutorial->pages[1]->activeSelf());
  Click("Next");
  // Pages count from 0, so one press moves from the first page to index 1.
  EXPECT_EQ(tutorial->page, 1);
  EXPECT_TRUE(tutorial->pages[1]->activeSelf());
}

TEST_F(WidgetsTest, TabsShowOneContentAndMarkerAndIgnoreUnknownTabs) {
  eng::SceneObject& holder = world().CreateObject("Tabs");
  auto& tabs = holder.AddComponent<ui::TabStrip>();
  for (int i = 0; i < 3; ++i) {
    // A content and a marker at the same index belong to the same tab, so both lists are filled in
    // step.
    tabs.contents.emplace_back(&world().CreateObject("Content"));
    tabs.markers.emplace_back(&world().CreateObject("Marker"));
  }
  tabs.Select(2);
  EXPECT_EQ(tabs.currentTab, 2);
  EXPECT_FALSE(tabs.contents[0]->activeSelf());
  EXPECT_TRUE(tabs.contents[2]->activeSelf());
  EXPECT_TRUE(tabs.markers[2]->activeSelf());
  // With three tabs the valid indices are 0 to 2; 3 is the first one past the end and must leave
  // the selection alone.
  tabs.Select(3);
  EXPECT_EQ(tabs.currentTab, 2);
}

TEST_F(WidgetsTest, TheSafeAreaFitsItsRectangleToTheUncoveredScreen) {
  eng::SceneObject& canvas = world().CreateObject("Canvas");
  canvas.AddComponent<eng::UiCanvas>();
  eng::SceneObject& area = world().CreateObject("Safe", &canvas.transform());
  auto& rect = area.AddComponent<eng::UiRect>();
  area.AddComponent<ui::SafeArea>();
  // Both corners are fractions of the screen. From 0.05 to 0.95 leaves 0.9 of the height: on a
  // screen 1000 high, the rectangle starts at 50 and is 900 high.
  ui::SafeArea::safeMin = {0, 0.05f};
  ui::SafeArea::safeMax = {1, 0.95f};
  driver.Step();
  EXPECT_FLOAT_EQ(rect.screenRect().y, 0.05f * world().display().screenSize().y);
  EXPECT_FLOAT_EQ(rect.screenRect().height, 0.9f * world().display().screenSize().y);
  // These values are static and outlive the test, so the full screen is put back for the tests
  // that follow.
  ui::SafeArea::safeMin = {0, 0};
  ui::SafeArea::safeMax = {1, 1};
}

TEST_F(WidgetsTest, TheBadgeAlertsForItsTimeInGameTimeAndHides) {
  eng::SceneObject& button = world().CreateObject("Button");
  auto& animator = button.AddComponent<eng::Animator>();
  eng::SceneObject& badge = world().CreateObject("Badge", &button.transform());
  auto& alert = button.AddComponent<NotificationAlert>();
  alert.notificationObj = &badge;
  alert.showAnimationTime = 1;
  driver.Step();
  EXPECT_FALSE(badge.activeSelf());  // the base test says not visible
  // The test never assigns this field; the alert finds the animator on its own object.
  EXPECT_EQ(alert.anim.get(), &animator);
  alert.Alert();
  EXPECT_TRUE(badge.activeSelf());
  EXPECT_TRUE(animator.GetBool("show"));
  // With game time stopped, two seconds of frames go by without using up the one-second alert.
  // Once the scale is 1 again, 1.1 seconds are enough to end it, the extra tenth leaving room for
  // whole frames.
  eng::Time::SetTimeScale(0);
  driver.StepSeconds(2);
  EXPECT_TRUE(animator.GetBool("show"));
  eng::Time::SetTimeScale(1);
  driver.StepSeconds(1.1f);
  EXPECT_FALSE(animator.GetBool("show"));
  // The end of the animation only clears "show"; the badge is required to be inactive after this
  // call.
  alert.HideAlert();
  EXPECT_FALSE(badge.activeSelf());
}

}  // namespace
}  // namespace Brivel
