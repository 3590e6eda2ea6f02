/*
 * Checks the dialog manager headlessly: which dialog is current, which ones it lists, and which
 * objects are still alive after each kind of show and close. The fixture registers the templates,
 * builds a small scene and loads it before a test body runs. Tests mostly open Ok dialogs in a
 * chosen mode, step past the animations and then read the manager's state. Many checks run both
 * right after a call and after the wait, because a closed dialog lives on until its animation
 * ends.
 */
#include "shell/DialogController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/templates/DialogTemplates.h"
#include "host/Installation.h"
#include "match/CompleteDialog.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"
#include "progress/ShopDialog.h"
#include "shell/OkDialog.h"
#include "shell/PauseDialog.h"
#include "shell/QuitGameDialog.h"
#include "shell/RateDialog.h"
#include "shell/Sound.h"
#include "shell/Texts.h"
#include "shell/YesNoDialog.h"

namespace Brivel {
namespace {

constexpr float kSettle = 0.5f;  // longer than a show or close animation

// A scene with the dialog manager, its templates, a camera and the sound player.
class DialogTest : public ::testing::Test {
 public:
  // Both scenes share one builder, so going from scene 0 to scene 1 changes nothing but the
  // manager object and what it lists.
  DialogTest() {
    content::RegisterDialogTemplates(world());
    world().RegisterScene(0, "Dialogs", [](eng::World& w) { Build(w); });
    world().RegisterScene(1, "Other", [](eng::World& w) { Build(w); });
    driver.LoadScene(0);
  }
  // Swaps in an empty scene and steps a frame so that the dialog scene is left while the driver,
  // the installation and the store still exist; members are destroyed only after this body.
  ~DialogTest() override {
    world().RegisterScene(9, "Empty", [](eng::World&) {});
    world().LoadScene(9);
    driver.Step();
  }

  // Static, so the registered callbacks capture nothing and depend only on the world they are
  // handed.
  static void Build(eng::World& w) {
    eng::SceneObject& camera = w.CreateObject("Camera");
    camera.SetTag(eng::kMainCameraTag);
    camera.AddComponent<eng::Camera>();
    w.CreateObject("DialogController").AddComponent<DialogController>().baseDialogs = content::BaseDialogs();
    eng::SceneObject& sound = w.CreateObject("Sound");
    auto& player = sound.AddComponent<Sound>();
    player.audioSource = &sound.AddComponent<eng::AudioSource>();
    // The one clip name whose plays the button tests count.
    player.buttonClips = {"ButtonDefault"};
  }

  eng::World& world() { return driver.world(); }
  // Looked up on each call because every scene load builds another manager; a reference kept
  // across a load could point to the old one.
  DialogController& manager() { return *DialogController::instance; }

  // An ok dialog, shown; it counts its show calls.
  Dialog* Open(DialogShow mode, int* opened = nullptr) {
    // The listener goes on between making and showing the dialog, so the first show is counted
    // too. The counter is captured by pointer and must outlive the dialog's shows.
    Dialog* dialog = manager().GetDialog(DialogType::Ok);
    if (opened) dialog->onDialogOpened.AddListener([opened](Dialog&) { ++*opened; });
    manager().ShowDialog(dialog, mode);
    return dialog;
  }

  // Plain pointers for comparing with known dialogs; the copy keeps nothing alive and does not
  // follow later changes to the list.
  std::vector<Dialog*> Listed() {
    std::vector<Dialog*> listed;
    for (const auto& dialog : manager().dialogs) listed.push_back(dialog.get());
    return listed;
  }

  // The order of these members matters: the installation takes the store's address, and
  // destruction runs in reverse, so the driver goes first and the store last.
  eng::MemoryStore store;
  host::Installation installation{{.store = &store}};
  eng::HeadlessDriver driver;
};

// One row gives the fate of the dialog that was in front. With INACTIVE_CURRENT it stays listed
// but hidden and is shown again when the new one closes, which makes 2 show calls; with
// OVER_CURRENT it stays visible, so it comes back without a second call and the count is 1.
struct ModeCase {
  DialogShow mode;
  bool listsNew;
  bool oldStaysListed;   // while the new one shows
  bool oldSurvives;      // once animations have played
  bool oldVisibleUnder;  // while the new one shows
  bool oldComesBack;     // current again when the new one closes
  int oldShows;          // show calls of the old dialog, in the end
};

TEST_F(DialogTest, EachShowModeDecidesWhatBecomesOfTheDialogInFront) {
  const ModeCase cases[] = {
      {DialogShow::REPLACE_ALL, true, false, false, false, false, 1},
      {DialogShow::REPLACE_CURRENT, true, false, false, false, false, 1},
      {DialogShow::INACTIVE_CURRENT, true, true, true, false, true, 2},
      {DialogShow::OVER_CURRENT, true, true, true, true, true, 1},
      {DialogShow::SHOW_INACTIVE, false, true, true, true, false, 1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A reload gives each row a new manager, so dialogs left from the row before cannot become
    // current or be counted.
    driver.LoadScene(0);
    int oldShows = 0;
    Dialog* old = Open(DialogShow::REPLACE_CURRENT, &oldShows);
    // The reference turns false once the dialog is destroyed, which a raw pointer cannot tell; it
    // guards the look at the old object below.
    eng::Ref<Dialog> oldRef(old);
    driver.StepSeconds(kSettle);
    Dialog* fresh = Open(c.mode);
    // The new dialog is current as soon as the call returns, and the old one's closing animation
    // must not take that away.
    EXPECT_EQ(manager().current.get(), fresh);
    driver.StepSeconds(kSettle);
    EXPECT_EQ(manager().current.get(), fresh);
    EXPECT_EQ(static_cast<bool>(oldRef), c.oldSurvives);
    if (oldRef) {
      EXPECT_EQ(old->gameObject().activeSelf(), c.oldVisibleUnder);
    }
    std::vector<Dialog*> listed = Listed();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), fresh), c.listsNew ? 1 : 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), old), c.oldStaysListed ? 1 : 0);

    manager().CloseCurrentDialog();
    driver.StepSeconds(kSettle);
    // SHOW_INACTIVE ends with no current dialog although the old one outlived the show: the new
    // one was never listed, and closing it does not bring the old one back.
    EXPECT_EQ(manager().current.get(), c.oldComesBack ? old : nullptr);
    EXPECT_EQ(oldShows, c.oldShows);
    if (c.oldComesBack) {
      EXPECT_TRUE(old->gameObject().activeSelf());
      EXPECT_TRUE(old->IsShowing());
    }
  }
}

TEST_F(DialogTest, DontShowIfOthersShowingDiscardsTheNewDialog) {
  Dialog* front = Open(DialogShow::REPLACE_CURRENT);
  // No frame is stepped after the refusal, so the unwanted dialog has to be gone by the time
  // ShowDialog returns.
  eng::Ref<Dialog> discarded(manager().GetDialog(DialogType::Ok));
  manager().ShowDialog(discarded.get(), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  EXPECT_FALSE(discarded);
  EXPECT_EQ(manager().current.get(), front);
  EXPECT_EQ(Listed(), std::vector<Dialog*>{front});
}

TEST_F(DialogTest, ReplaceAllDropsHiddenDialogsToo) {
  Dialog* bottom = Open(DialogShow::REPLACE_CURRENT);
  // Hides the first dialog but keeps it listed, so REPLACE_ALL meets one dialog in front and one
  // behind it.
  Open(DialogShow::INACTIVE_CURRENT);
  driver.StepSeconds(kSettle);
  Dialog* top = Open(DialogShow::REPLACE_ALL);
  driver.StepSeconds(kSettle);
  EXPECT_EQ(Listed(), std::vector<Dialog*>{top});
  EXPECT_FALSE(bottom->IsShowing());
  EXPECT_FALSE(bottom->gameObject().activeSelf());
}

// No dialog is showing once the last closed dialog's object is gone.
TEST_F(DialogTest, IsDialogShowingEndsWhenTheLastClosedDialogIsDestroyed) {
  // Showing counts from the call itself, before any frame has run.
  Open(DialogShow::REPLACE_CURRENT);
  EXPECT_TRUE(manager().IsDialogShowing());
  EXPECT_TRUE(manager().IsDialogShowing(DialogType::Ok));
  EXPECT_FALSE(manager().IsDialogShowing(DialogType::YesNo));
  manager().CloseDialog(DialogType::YesNo);  // not the current one's type: nothing
  driver.StepSeconds(kSettle);
  EXPECT_TRUE(manager().IsDialogShowing());
  manager().CloseDialog(DialogType::Ok);
  driver.Step();
  EXPECT_TRUE(manager().IsDialogShowing());  // the close animation plays
  driver.StepSeconds(kSettle);
  EXPECT_FALSE(manager().IsDialogShowing());
  EXPECT_TRUE(manager().dialogs.empty());
}

TEST_F(DialogTest, ATypeWithoutATemplateIsRefusedAndNothingShows) {
  eng::LogCapture log;
  // Emptying the slot keeps the table's length, so this request fails on the empty entry and not
  // on the range.
  manager().baseDialogs[static_cast<std::size_t>(DialogType::Shop)].clear();
  EXPECT_EQ(manager().GetDialog(DialogType::Shop), nullptr);                       // an empty slot
  manager().ShowDialog(static_cast<DialogType>(10), DialogShow::REPLACE_CURRENT);  // beyond the table
  EXPECT_TRUE(log.Contains("no dialog template"));
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(DialogTest, TheBackKeyClosesADialogThatAllowsIt) {
  Dialog* dialog = Open(DialogShow::REPLACE_CURRENT);
  driver.StepSeconds(kSettle);
  driver.PressBack();
  driver.StepSeconds(kSettle);
  EXPECT_FALSE(manager().IsDialogShowing());

  dialog = Open(DialogShow::REPLACE_CURRENT);
  // Set after the dialog is shown: the flag counts at the key press, not at the show.
  dialog->enableEscape = false;
  driver.StepSeconds(kSettle);
  driver.PressBack();
  driver.StepSeconds(kSettle);
  EXPECT_EQ(manager().current.get(), dialog);
}

TEST_F(DialogTest, TheOverlayFadesInRealTime) {
  // With game time stopped, only an animation that runs on real time can move the overlay.
  eng::Time::SetTimeScale(0);
  Dialog* dialog = Open(DialogShow::REPLACE_CURRENT);
  EXPECT_EQ(dialog->overlay->color.a, 0);
  driver.StepSeconds(kSettle);
  // To the dimming the dialog was made with, not to black: the board stays in sight.
  constexpr float kShippedDim = 0.6f;
  EXPECT_FLOAT_EQ(dialog->overlay->color.a, kShippedDim);
  dialog->Close();
  // Short enough to catch the fade out halfway, while the overlay still exists.
  driver.StepSeconds(0.1f);
  EXPECT_LT(dialog->overlay->color.a, kShippedDim);
  driver.StepSeconds(kSettle);
  EXPECT_FALSE(manager().IsDialogShowing());
  // The scale is static and would carry over into later tests.
  eng::Time::SetTimeScale(1);
}

TEST_F(DialogTest, ALoadedSceneStartsWithNoListedDialogs) {
  Open(DialogShow::REPLACE_CURRENT);
  // The dialog is still playing its show animation when its scene is left.
  driver.LoadScene(1);
  EXPECT_TRUE(manager().dialogs.empty());
  EXPECT_FALSE(manager().IsDialogShowing());
}

TEST_F(DialogTest, YesNoAndOkDialogsCarryTheirTextsAndListeners) {
  int yes = 0, no = 0, ok = 0;
  manager().ShowYesNoDialog(
      "Replay", "Do you want to replay the game ?", [&] { ++yes; }, [&] { ++no; }, DialogShow::REPLACE_CURRENT);
  auto* question = dynamic_cast<YesNoDialog*>(manager().current.get());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(GetText(*question->title), "Replay");
  EXPECT_EQ(GetText(*question->message), "Do you want to replay the game ?");
  driver.StepSeconds(kSettle);
  // The listener runs inside the click, so the counts can be read without stepping a frame.
  question->OnNoClick();
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(world().audio().PlayCount("ButtonDefault"), 1);
  driver.StepSeconds(kSettle);
  EXPECT_FALSE(manager().IsDialogShowing());

  manager().ShowOkDialog(
      "", "Saved", [&] { ++ok; }, DialogShow::REPLACE_CURRENT);
  auto* note = dynamic_cast<OkDialog*>(manager().current.get());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(GetText(*note->title), "");
  note->OnOkClick();
  EXPECT_EQ(ok, 1);
  // The count runs on from the question above: 1 click for No and 2 here make 3.
  EXPECT_EQ(world().audio().PlayCount("ButtonDefault"), 3);  // the ok button and the close both click
}

// Every dialog type has its template, holding the dialog class that type needs.
TEST_F(DialogTest, EveryTypeHasATemplateOfItsClass) {
  struct Case {
    DialogType type;
    bool (*isClass)(Dialog*);
  };
  // For types that need no class of their own, a dialog merely has to exist.
  auto any = [](Dialog* d) { return d != nullptr; };
  const Case cases[] = {
      {DialogType::QuitGame, [](Dialog* d) { return dynamic_cast<QuitGameDialog*>(d) != nullptr; }},
      {DialogType::Pause, [](Dialog* d) { return dynamic_cast<PauseDialog*>(d) != nullptr; }},
      {DialogType::Settings, any},
      {DialogType::YesNo, [](Dialog* d) { return dynamic_cast<YesNoDialog*>(d) != nullptr; }},
      {DialogType::Ok, [](Dialog* d) { return dynamic_cast<OkDialog*>(d) != nullptr; }},
      {DialogType::Shop, [](Dialog* d) { return dynamic_cast<ShopDialog*>(d) != nullptr; }},
      {DialogType::InviteFriends, any},
      {DialogType::PromoteQuit, any},
      {DialogType::Complete, [](Dialog* d) { return dynamic_cast<CompleteDialog*>(d) != nullptr; }},
      {DialogType::Rate, [](Dialog* d) { return dynamic_cast<RateDialog*>(d) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Dialog* dialog = manager().GetDialog(c.type);
    EXPECT_TRUE(c.isClass(dialog));
    // A missing dialog has already failed the class check, since a cast of null gives null; going
    // on keeps the remaining types tested.
    if (!dialog) continue;
    EXPECT_EQ(dialog->dialogType, c.type);
    EXPECT_TRUE(dialog->overlay);
    // GetDialog makes the object without showing it, so no close would ever remove it.
    world().DestroyNow(dialog->gameObject());
  }
}

}  // namespace
}  // namespace Brivel
