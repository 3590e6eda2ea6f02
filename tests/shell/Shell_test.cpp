/*
 * Checks what surrounds a running match: the pause dialog and its switches, pausing of the
 * application, and the sound of a button. Each test starts on level 1, and those about the dialog
 * open it through one helper that also steps a frame, because the dialog stops time only then.
 * From there the tests call the dialog's handlers directly and read the result from shared state:
 * the time scale, the match status, the stored preferences and the count of sounds played.
 */
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "match/MainController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/store/KeyValueStore.h"
#include "progress/CProtectedPrefs.h"
#include "shell/DialogController.h"
#include "shell/Music.h"
#include "shell/MyButton.h"
#include "shell/PauseDialog.h"
#include "shell/Sound.h"
#include "shooter/AimGuide.h"
#include "tests/match/GameSceneFixture.h"

namespace Brivel {
namespace {

using fixture::GameSceneTest;

class ShellTest : public GameSceneTest {
 public:
  void SetUp() override { StartMatch(1); }

  // Opens the dialog in place of any other and returns it with the match already held. The
  // reference is good only as long as that dialog exists.
  PauseDialog& Pause() {
    dialogs().ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    auto* pause = dynamic_cast<PauseDialog*>(dialogs().current.get());
    driver.Step();
    return *pause;
  }
};

// The pause dialog freezes the match on its first frame; continue and finish give the time back.
TEST_F(ShellTest, ThePauseDialogHoldsTheGameUntilContinueAndSavesTheSwitches) {
  // Music goes off before the dialog opens, so its switch has to show the stored state and cannot
  // pass by merely starting on.
  Music::SetEnabled(false, false);
  PauseDialog& pause = Pause();
  EXPECT_EQ(eng::Time::timeScale(), 0);
  EXPECT_FALSE(pause.music->isOn());
  EXPECT_TRUE(pause.sound->isOn());
  EXPECT_TRUE(pause.vibro->isOn());  // nothing stored yet
  EXPECT_TRUE(pause.aimGuide->isOn());
  pause.vibro->SetIsOn(false);
  pause.aimGuide->SetIsOn(false);
  pause.sound->SetIsOn(false);
  // The fallback is 1, so reading 0 proves that the change was written at once, before continue is
  // clicked.
  EXPECT_EQ(CProtectedPrefs::Store().GetInt("VIBRO", 1), 0);
  EXPECT_TRUE(Sound::instance->audioSource->mute);
  // This moves the switch without running its handler, so music being enabled afterwards shows
  // that ContinueClick itself saves what the switches show.
  pause.music->SetIsOnWithoutNotify(true);
  pause.ContinueClick();
  EXPECT_EQ(eng::Time::timeScale(), 1);
  EXPECT_TRUE(Music::IsEnabled());
  EXPECT_FALSE(Sound::IsEnabled());
  EXPECT_FALSE(AimGuide::IsEnabled());
  driver.StepSeconds(0.5f);
  EXPECT_FALSE(dialogs().IsDialogShowing());
  EXPECT_EQ(match().status, MainController::Status::Playing);
}

// Each pause switch is drawn whole by its row, with the menu's switch sprites, so that its knob lies
// inside its track in both states; no part of it reaches outside the row.
TEST_F(ShellTest, ThePauseSwitchesLookLikeTheMenusInBothStates) {
  PauseDialog& pause = Pause();
  for (bool on : {true, false}) {
    for (eng::UiToggle* toggle : {pause.music.get(), pause.sound.get(), pause.vibro.get(), pause.aimGuide.get()}) {
      // No change event is sent, so the sprite has to follow the state itself, and the player's
      // preferences are not touched.
      toggle->SetIsOnWithoutNotify(on);
      driver.Step();
      SCOPED_TRACE(toggle->gameObject().name() + (on ? " on" : " off"));
      const auto* look = toggle->GetComponent<eng::UiImage>();
      ASSERT_NE(look, nullptr);
      EXPECT_EQ(look->sprite, on ? "ToggleOn" : "ToggleOff");
      eng::ScreenRect row = toggle->GetComponent<eng::UiRect>()->screenRect();
      const eng::Transform& self = toggle->transform();
      for (int i = 0; i < self.childCount(); ++i) {
        const eng::SceneObject& part = self.GetChild(i)->gameObject();
        const auto* rect = part.GetComponent<eng::UiRect>();
        // A child without an image or a rectangle draws nothing that could reach outside the row.
        if (!part.GetComponent<eng::UiImage>() || !rect) continue;
        eng::ScreenRect r = rect->screenRect();
        // Two opposite corners are enough, since a rectangle whose corners both lie in the row
        // lies in it entirely.
        EXPECT_TRUE(row.Contains({r.x, r.y}) && row.Contains({r.x + r.width, r.y + r.height})) << part.name();
      }
    }
  }
}

TEST_F(ShellTest, FinishingFromThePauseDialogEndsTheMatchWithTheOutcomeOfThatMoment) {
  struct Case {
    const char* name;
    bool pathsCleared;
    const char* sound;
  };
  for (Case c : {Case{"before the paths are cleared", false, "Fail"}, Case{"during the bonus walk", true, "Win"}}) {
    SCOPED_TRACE(c.name);
    StartMatch(1);
    if (c.pathsCleared) {
      // With the completion time 5 s ahead, clearing path 0 leaves the match in its bonus walk, so
      // the dialog opens after the win is decided but before the match has ended.
      match().SetCompleteTime(eng::Time::time() + 5);
      match().OnCompletePath(0);
    }
    // Only the difference counts, so sounds from an earlier round do not matter.
    int before = Plays(c.sound);
    PauseDialog& pause = Pause();
    pause.OnFinish();
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(match().status, MainController::Status::Completed);
    EXPECT_EQ(Plays(c.sound) - before, 1);
    driver.StepSeconds(0.5f);
    EXPECT_TRUE(dialogs().IsDialogShowing(DialogType::Complete));
    EXPECT_FALSE(dialogs().IsDialogShowing(DialogType::Pause));
  }
}

// Pausing or resuming the application during a match opens the pause dialog; afterwards only the log.
TEST_F(ShellTest, ApplicationPauseOpensThePauseDialogOnlyDuringAMatch) {
  eng::LogCapture log;
  world().SetApplicationPaused(true);
  EXPECT_TRUE(log.Contains("On Application Pause"));
  EXPECT_TRUE(dialogs().IsDialogShowing(DialogType::Pause));
  driver.Step();
  // The match ends while the application is still paused, so the resume below falls outside a
  // match and must not bring the dialog back.
  match().OnComplete();
  driver.StepSeconds(0.5f);
  world().SetApplicationPaused(false);
  EXPECT_FALSE(dialogs().IsDialogShowing(DialogType::Pause));
}

TEST_F(ShellTest, AButtonClickPlaysTheDefaultButtonSoundAtHalfVolume) {
  eng::SceneObject& canvas = world().CreateObject("Canvas");
  canvas.AddComponent<eng::UiCanvas>().sortingOrder = 20;
  eng::SceneObject& object = world().CreateObject("Button", &canvas.transform());
  // The button is centred on the screen, which is where the tap below lands.
  object.AddComponent<eng::UiRect>().Place({0.5f, 0.5f}, {100, 100});
  object.AddComponent<eng::UiImage>();
  object.AddComponent<eng::UiButton>();
  object.AddComponent<MyButton>();
  driver.Step();
  driver.Tap(world().display().screenSize() * 0.5f);
  driver.Step(2);
  // This has to stop the test on failure, because the next line reads the last sound played.
  ASSERT_EQ(Plays("ButtonDefault"), 1);
  EXPECT_FLOAT_EQ(world().audio().lastPlayed()->volume, 0.5f);
  EXPECT_EQ(Plays("Shoot"), 0);  // the button took the press, not the board
}

}  // namespace
}  // namespace Brivel
