// The screen flow: the fader, the keep-alive group, the scene-entry counter, the back key and bound
// keys, the buttons that change scenes or open things, the event hub and the pause dialog's tutorial.
#include <gtest/gtest.h>

#include <memory>

#include "content/templates/ShellTemplates.h"
#include "host/Installation.h"
#include "match/MainController.h"
#include "platform/store/FileStore.h"
#include "progress/CurrencyController.h"
#include "progress/LevelController.h"
#include "shell/Application.h"
#include "shell/Buttons.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/JobWorker.h"
#include "shell/MapController.h"
#include "shell/PauseDialog.h"
#include "shell/QuitGameDialog.h"
#include "shell/ScreenFader.h"
#include "shell/Texts.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/TutorialContainer.h"

namespace Brivel {
namespace {

// Each test starts in the home scene, and the accessors below dereference static instances, so
// they may be used only once a scene has brought those objects up.
class ScreensTest : public fixture::ShellGameTest {
 public:
  void SetUp() override { driver.LoadScene(content::kHomeScene); }
  ScreenFader& fader() { return *ScreenFader::instance; }
  DialogController& dialogs() { return *DialogController::instance; }
  int Plays(const char* clip) { return world().audio().PlayCount(clip); }

  // The game scene on a shipped level, entered as the map does.
  void EnterMatch() {
    // The level is chosen before the load, so that the game scene finds it already set when it is
    // entered.
    LevelController::SetCurrentLevel(1);
    driver.LoadScene(content::kGameScene);
    driver.Step(2);
  }
};

// GotoScene takes one DURATION to cover and a second to uncover, with the scene change between
// them, so the test waits twice. The extra 0.05 s carries each wait past the end of its half
// instead of hinging on the exact last frame.
TEST_F(ScreensTest, TheFaderCoversLoadsTheFirstRequestedSceneAndUncovers) {
  ASSERT_TRUE(fader().IsIdle());
  fader().GotoScene(content::kMapScene);
  driver.Step();
  EXPECT_FALSE(fader().IsIdle());
  EXPECT_TRUE(fader().image->enabled());
  fader().GotoScene(content::kReturnScene);  // a fade is running: ignored
  driver.StepSeconds(ScreenFader::DURATION + 0.05f);
  EXPECT_EQ(world().activeSceneIndex(), content::kMapScene);
  driver.StepSeconds(ScreenFader::DURATION + 0.05f);
  EXPECT_TRUE(fader().IsIdle());
  EXPECT_FALSE(fader().image->enabled());
  // Looked at again after the uncovering: a second request that had been queued instead of ignored
  // would have moved on to the return scene.
  EXPECT_EQ(world().activeSceneIndex(), content::kMapScene);
}

// The fade runs on game time. With the scale at 0 a whole second of frames brings it no nearer its
// end, and once the scale is back it still needs its full DURATION before the callback runs,
// exactly once.
TEST_F(ScreensTest, AFadeStartedWhileTheGameIsHeldStillWaitsForTheTimeScale) {
  int done = 0;
  eng::Time::SetTimeScale(0);
  fader().FadeOut([&done] { ++done; });
  driver.StepSeconds(1);
  EXPECT_EQ(done, 0);
  eng::Time::SetTimeScale(1);
  driver.StepSeconds(ScreenFader::DURATION + 0.05f);
  EXPECT_EQ(done, 1);
}

TEST_F(ScreensTest, OneKeepAliveGroupLivesThroughEveryScene) {
  DonotDestroyOnLoad* group = DonotDestroyOnLoad::instance;
  // The home scene comes last because the test began there, so coming back to a scene already
  // visited is covered too and must not leave a second group.
  for (int scene : {content::kMapScene, content::kReturnScene, content::kFirstScene, content::kHomeScene}) {
    driver.LoadScene(scene);
    EXPECT_EQ(DonotDestroyOnLoad::instance, group);
    EXPECT_EQ(world().FindObjectsOfType<DonotDestroyOnLoad>().size(), 1u);
  }
  // A Ref is held because the surplus group destroys itself during the next step; the Ref then
  // tests false, where a raw pointer would dangle.
  eng::Ref<eng::SceneObject> stray(&world().Instantiate(content::kKeepAlive));
  driver.Step();
  EXPECT_FALSE(stray);
  EXPECT_EQ(DonotDestroyOnLoad::instance, group);
  // The fader hangs below the group, which is how it outlives scene changes along with it.
  EXPECT_EQ(ScreenFader::instance->gameObject().transform().parent(), &group->transform());
  // If the stray's hub were still listening, the same credit would be added twice and the score
  // would read 6 instead of 3.
  CurrencyController::CreditBalance(3);  // only the live group's hub counts it
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 3);
}

TEST_F(ScreensTest, TheEventHubHearsSceneEntriesAndAddsCreditsToTheLeaderboard) {
  driver.Step();  // the home scene's own first frame
  std::vector<std::string> entered;
  JobWorker::instance->onEnterScene = [&entered](const std::string& name) { entered.push_back(name); };
  driver.LoadScene(content::kMapScene);
  driver.Step();
  EXPECT_EQ(entered, std::vector<std::string>{"MapScene"});
  // Only credits add to the score: 7 in and 5 out leaves 7, not 2.
  CurrencyController::CreditBalance(7);
  CurrencyController::DebitBalance(5);
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 7);
  // The callback refers to the local vector, and the fixture's destructor loads one more scene
  // after this body has ended, so it has to be taken off here.
  JobWorker::instance->onEnterScene = nullptr;
}

TEST_F(ScreensTest, TheBackKeyInTheFirstSceneAsksToQuitUnlessADialogShows) {
  driver.LoadScene(content::kFirstScene);
  eng::Log::SetEnabled(true);
  driver.PressBack();
  driver.Step();
  ASSERT_TRUE(dialogs().IsDialogShowing(DialogType::QuitGame));
  driver.StepSeconds(0.5f);
  driver.PressBack();  // closes the quit dialog, and asks nothing new
  driver.StepSeconds(0.5f);
  EXPECT_FALSE(dialogs().IsDialogShowing());
  // With no dialog left the key asks again, which shows that the earlier press only closed the
  // dialog and did not disable the question.
  driver.PressBack();
  driver.StepSeconds(0.5f);
  // The request counter is static, so the click is measured against its value beforehand and not
  // against zero.
  int quits = Application::quitRequests();
  Click("Yes");
  EXPECT_EQ(Application::quitRequests(), quits + 1);
}

// The button's key works as its click, sound included; the plain component only changes the scene.
TEST_F(ScreensTest, ABoundKeyChangesTheSceneButNotUnderADialog) {
  struct Case {
    bool button;
    int clicks;
  };
  for (Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.button);
    // The previous round ended in the map scene, so each round starts from home again.
    driver.LoadScene(content::kHomeScene);
    eng::SceneObject& object = world().CreateObject("Bound");
    // The two components are bound through the same three fields, so one generic lambda serves
    // both types.
    auto bind = [](auto& changer) {
      changer.sceneIndex = content::kMapScene;
      changer.useKeyCode = true;
      changer.keyCode = eng::Key::M;
    };
    if (c.button)
      bind(object.AddComponent<ButtonGotoScene>());
    else
      bind(object.AddComponent<GotoScene>());
    driver.Step();
    // The first press comes while a dialog shows and must leave the scene alone; the same press
    // after the dialog has closed must change it.
    dialogs().ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    driver.PressKey(eng::Key::M);
    driver.Step(2);
    EXPECT_EQ(world().activeSceneIndex(), content::kHomeScene);
    dialogs().CloseCurrentDialog();
    driver.StepSeconds(0.5f);
    // Forget what was played so far, so that the count below holds only the sound of the second
    // press.
    world().audio().Clear();
    driver.PressKey(eng::Key::M);
    driver.Step(2);
    EXPECT_EQ(world().activeSceneIndex(), content::kMapScene);
    EXPECT_EQ(Plays("ButtonDefault"), c.clicks);
  }
}

TEST_F(ScreensTest, MoreGamesOpensTheMakersStoreAndRateDoesNothing) {
  struct Case {
    const char* model;
    std::string address;
  };
  ShellSettings settings;
  // Both addresses come from the default settings; the loop then changes only the device model, so
  // the model alone decides which store opens.
  const Case cases[] = {{"SAMSUNG SM-A546", settings.moreGamesSamsungAddress}, {"Pixel 8", settings.moreGamesAddress}};
  auto& more = world().CreateObject("More").AddComponent<ButtonMoreGames>();
  for (const Case& c : cases) {
    settings.deviceModel = c.model;
    Application::SetSettings(settings);
    more.OnButtonClick();
    // The address is searched for within the newest request, so text around it in the log does not
    // matter.
    EXPECT_EQ(browser.Requests().back().find(c.address) != std::string::npos, true) << c.model;
  }
  // The settings are static and would carry the last device model into later tests, so the
  // defaults go back in.
  Application::SetSettings({});
  world().audio().Clear();
  world().CreateObject("Rate").AddComponent<ButtonRate>().OnButtonClick();
  EXPECT_EQ(Plays("ButtonDefault"), 0);
}

TEST_F(ScreensTest, ReplayReloadsTheActiveSceneAfterTheQuestionAndThroughTheFader) {
  EnterMatch();
  // This Ref tells a real reload from none: the active scene index is the same before and after,
  // but the first controller is gone.
  eng::Ref<MainController> first(MainController::instance);
  auto& replay = world().CreateObject("Replay").AddComponent<ButtonReplay>();
  replay.showConfirmDialog = true;
  replay.useScreenFader = true;
  replay.OnButtonClick();
  auto* question = dynamic_cast<YesNoDialog*>(dialogs().current.get());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(GetText(*question->message), "Do you want to replay the game ?");
  EXPECT_EQ(GetText(*question->title), "");
  driver.StepSeconds(0.5f);
  question->OnYesClick();
  // One frame after the answer the cover has begun and the old match is still alive, so the scene
  // is replaced behind the cover and not at the click.
  driver.Step();
  EXPECT_FALSE(fader().IsIdle());
  EXPECT_TRUE(first);
  driver.StepSeconds(0.3f);
  EXPECT_FALSE(first);
  EXPECT_EQ(world().activeSceneIndex(), content::kGameScene);
  EXPECT_NE(MainController::instance, nullptr);
}

// The hold passes from the pause dialog to the tutorial without a gap: the time scale stays 0 when
// the tutorial opens. Only closing the tutorial sets it to 1, and the player then returns to the
// match, not to the pause dialog.
TEST_F(ScreensTest, PauseAndItsTutorialHoldTheGameInTurn) {
  EnterMatch();
  EXPECT_EQ(CUtils::GetGameController(), MainController::instance);
  Click("Pause");
  auto* pause = dynamic_cast<PauseDialog*>(dialogs().current.get());
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  driver.StepSeconds(0.5f);
  pause->OnURL("https://store.example/orbchain-help");
  EXPECT_EQ(browser.Requests().size(), 1u);
  Click("Tutorial");
  auto* tutorials = world().FindObjectOfType<ui::TutorialContainer>();
  ASSERT_NE(tutorials, nullptr);
  EXPECT_TRUE(tutorials->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 0);
  // Four clicks turn the pages and the fifth, on the last page, closes the tutorial.
  for (int page = 0; page < 5; ++page) Click("Next");  // aim, fire, swap, boosters, keys
  EXPECT_FALSE(tutorials->IsOpen());
  EXPECT_EQ(eng::Time::timeScale(), 1);
  driver.StepSeconds(0.5f);
  EXPECT_FALSE(dialogs().IsDialogShowing());
}

// The home scene has no match to hold, so neither pausing nor resuming the application may open
// the pause dialog.
TEST_F(ScreensTest, ApplicationPauseOutsideAMatchOnlyFlushesAndLogs) {
  eng::LogCapture log;
  world().SetApplicationPaused(true);
  world().SetApplicationPaused(false);
  driver.Step();
  EXPECT_TRUE(log.Contains("On Application Pause"));
  EXPECT_FALSE(dialogs().IsDialogShowing());
}

// Each entry counts, and the count is read back from the store after the game has been closed.
TEST(SceneEntries, CountOnAcrossARestartOfTheStore) {
  eng::testing::TempFolder folder;
  // Each run builds its own store, installation and driver over the same folder, so nothing but
  // the files can carry the count from one run to the next.
  auto run = [&folder](int entries) {
    eng::FileStore store({.folder = folder.Path()});
    host::Installation installation({.store = &store});
    std::vector<int> counts;
    {
      // The driver lives in an inner block so that its world is gone before the installation and
      // the store are torn down.
      eng::HeadlessDriver driver;
      content::RegisterGameContent(driver.world(), {});
      for (int i = 0; i < entries; ++i) {
        driver.LoadScene(content::kHomeScene);
        counts.push_back(driver.world().FindObjectOfType<HomeController>()->numofEnterScene);
      }
    }
    return counts;
  };
  // The first run counts 1, 2, 3. The second enters once and must read 4; a 1 there would mean
  // that the count had never reached the folder.
  EXPECT_EQ(run(3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run(1), std::vector<int>{4});
}

}  // namespace
}  // namespace Brivel
