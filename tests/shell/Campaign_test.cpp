// The campaign on the map: a won level opens the next and keeps its best stars, the map shows locks and
// stars (also after a relaunch), a locked level says what opens it, and the result dialog's ways on.
// A platform match changes none of the campaign.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/GameContent.h"
#include "match/CProgress.h"
#include "match/CompleteDialog.h"
#include "match/MainController.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"
#include "shell/DialogController.h"
#include "shell/Texts.h"
#include "shell/Toast.h"
#include "tests/shell/ShellFixture.h"
#include "ui/LevelButton.h"

namespace Brivel {
namespace {

class CampaignTest : public fixture::ShellGameTest {
 public:
  void EnterMap() {
    driver.LoadScene(content::kMapScene);
    driver.Step();
  }

  // Ends the running match as won or lost with the score at `fraction` of the level's target.
  CompleteDialog& EndMatch(bool won, float fraction) {
    MainController* match = MainController::instance;
    EXPECT_NE(match, nullptr);
    match->progress->SetCurrent(fraction * match->progress->maxProgress);
    match->isWin = won;
    match->OnComplete();
    driver.StepSeconds(1);
    auto* result = dynamic_cast<CompleteDialog*>(DialogController::instance->current.get());
    EXPECT_NE(result, nullptr);
    return *result;
  }

  CompleteDialog& PlayFromMap(int level, bool won, float fraction) {
    EnterMap();
    Click("Level" + std::to_string(level));
    driver.StepSeconds(1);
    EXPECT_EQ(world().activeSceneIndex(), content::kGameScene);
    EXPECT_EQ(MainController::instance->level, level);
    return EndMatch(won, fraction);
  }

  ui::LevelButton& MapButton(int level) {
    for (ui::LevelButton* button : world().FindObjectsOfType<ui::LevelButton>())
      if (button->level == level) return *button;
    ADD_FAILURE() << "no button for level " << level;
    return *world().FindObjectOfType<ui::LevelButton>();
  }

  int LitStars(int level) {
    int lit = 0;
    for (const auto& star : MapButton(level).stars)
      if (star && star->activeSelf() && star->GetComponent<eng::UiImage>()->color == ui::LevelButton::kStarLit) ++lit;
    return lit;
  }
  bool Shows(std::string_view name) { return FindButton(name) != nullptr; }
};

struct WinCase {
  int level;
  bool won;
  float fraction;  // of the level's score target; stars light at 0.3, 0.6 and 0.9
  int unlockedBefore;
  int starsBefore;
  int unlockedAfter;
  int starsAfter;
  const char* title;
  int shown;  // the stars the result lights
};

TEST_F(CampaignTest, AMapMatchOpensTheNextLevelOnAWinAndKeepsTheBestStars) {
  const WinCase cases[] = {
      {1, true, 0.95f, 1, 0, 2, 3, CompleteDialog::kWonTitle, 3},
      {1, true, 0.1f, 1, 0, 2, 1, CompleteDialog::kWonTitle, 1},  // a win earns at least one star
      {2, true, 0.65f, 2, 0, 3, 2, CompleteDialog::kWonTitle, 2},
      {2, true, 0.35f, 5, 3, 5, 3, CompleteDialog::kWonTitle, 1},    // replaying lowers neither
      {3, false, 0.95f, 3, 0, 3, 0, CompleteDialog::kLostTitle, 0},  // a loss opens and stores nothing
      {3, false, 0.5f, 4, 2, 4, 2, CompleteDialog::kLostTitle, 0},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.won ? " won" : " lost"));
    CProtectedPrefs::DeleteAll();
    LevelController::SetUnlockLevel(c.unlockedBefore);
    if (c.starsBefore > 0) LevelController::SetNumStar(c.level, c.starsBefore);
    CompleteDialog& result = PlayFromMap(c.level, c.won, c.fraction);
    EXPECT_EQ(LevelController::GetUnlockLevel(), c.unlockedAfter);
    EXPECT_EQ(LevelController::GetNumStar(c.level, 0), c.starsAfter);
    EXPECT_EQ(GetText(*result.title), c.title);
    int shownStars = 0;
    for (const auto& star : result.stars)
      if (star->GetComponent<eng::UiImage>()->color == CompleteDialog::kStarLit) ++shownStars;
    EXPECT_EQ(shownStars, c.shown);
    EXPECT_EQ(Shows("NextLevel"), c.won);
    EXPECT_TRUE(Shows("Retry"));
    EXPECT_TRUE(Shows("Map"));
    EXPECT_FALSE(Shows("Submit"));
    // The campaign's result waits for the player: no return scene, no report.
    driver.StepSeconds(CompleteDialog::kSubmitDelaySeconds + 1);
    EXPECT_EQ(world().activeSceneIndex(), content::kGameScene);
  }
}

TEST_F(CampaignTest, TheResultLeadsToTheNextLevelARetryOrTheMap) {
  PlayFromMap(1, true, 0.7f);
  Click("NextLevel");
  driver.StepSeconds(1);
  EXPECT_EQ(MainController::instance->level, 2);
  EndMatch(false, 0.2f);
  Click("Retry");
  driver.StepSeconds(1);
  EXPECT_EQ(MainController::instance->level, 2);
  EndMatch(true, 0.2f);
  Click("Map");
  driver.StepSeconds(1);
  EXPECT_EQ(world().activeSceneIndex(), content::kMapScene);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 3);
}

TEST_F(CampaignTest, TheMapShowsLocksAndStarsAndKeepsThemAfterARelaunch) {
  PlayFromMap(1, true, 0.65f);
  Click("Map");
  driver.StepSeconds(1);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "after the match" : "after a relaunch");
    EXPECT_EQ(LitStars(1), 2);
    EXPECT_EQ(LitStars(2), 0);
    EXPECT_FALSE(MapButton(1).lockIcon->activeSelf());
    EXPECT_FALSE(MapButton(2).lockIcon->activeSelf());
    EXPECT_TRUE(MapButton(3).lockIcon->activeSelf());
    EXPECT_FALSE(MapButton(3).stars[0]->activeSelf());
    // A new read of what was saved, as a relaunch makes.
    CProtectedPrefs::Save();
    CProtectedPrefs::SetStore(&store);
    EnterMap();
  }
}

TEST_F(CampaignTest, ALockedLevelSaysWhatOpensItAndStaysOnTheMap) {
  LevelController::SetUnlockLevel(3);
  EnterMap();
  Click("Level4");
  driver.StepSeconds(1);
  EXPECT_EQ(world().activeSceneIndex(), content::kMapScene);
  EXPECT_EQ(GetText(*Toast::instance->messageTransform), "Win level 3 to open level 4");
}

TEST_F(CampaignTest, APlatformMatchKeepsItsOwnResultAndChangesNoProgress) {
  LevelController::SetUnlockLevel(2);
  LevelController::SetNumStar(1, 1);
  // A map match first: the platform's match must not be taken for one.
  PlayFromMap(1, false, 0.1f);
  Click("Map");
  driver.StepSeconds(1);
  Click("Home");
  driver.StepSeconds(1);
  Click("Play");
  ASSERT_TRUE(platform.IsLaunched());
  platform.StartMatch({{"minLevel", "1"}, {"maxLevel", "1"}, {"boosters", "4"}}, 3);
  driver.Step();
  ASSERT_EQ(world().activeSceneIndex(), content::kGameScene);
  CompleteDialog& result = EndMatch(true, 0.95f);
  EXPECT_EQ(GetText(*result.title), CompleteDialog::kWonTitle);
  EXPECT_TRUE(Shows("Submit"));
  EXPECT_FALSE(Shows("Retry"));
  EXPECT_FALSE(Shows("NextLevel"));
  EXPECT_EQ(LevelController::GetUnlockLevel(), 2);
  EXPECT_EQ(LevelController::GetNumStar(1, 0), 1);
  driver.StepSeconds(CompleteDialog::kSubmitDelaySeconds + 2);
  EXPECT_FALSE(platform.CurrentMatch());
  EXPECT_EQ(LevelController::GetUnlockLevel(), 2);
  EXPECT_EQ(LevelController::GetNumStar(1, 0), 1);
}

}  // namespace
}  // namespace Brivel
