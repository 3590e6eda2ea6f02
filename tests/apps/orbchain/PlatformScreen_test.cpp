// The local platform's screen: shown while the platform waits for a match, it starts one with the
// chosen parameters and seed, then shows the reported score and the ledger's latest line.
#include "orbchain/PlatformScreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/ContentFolders.h"
#include "content/scenes/GameContent.h"
#include "host/Installation.h"
#include "host/MatchSession.h"
#include "match/TournamentController.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"

namespace {

namespace fs = std::filesystem;

class PlatformScreenTest : public ::testing::Test {
 protected:
  PlatformScreenTest()
      : ledger_(fs::temp_directory_path() / ("orbchain-platform-" + std::to_string(::getpid()) + ".jsonl")),
        platform_({.ledgerPath = ledger_, .writeLedger = true}),
        installation_({.store = &store_, .platform = &platform_}) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    screen_ = &desktop::PlatformScreen::Build(driver_.world(), platform_, ledger_);
    driver_.LoadScene(content::kReturnScene);
  }
  ~PlatformScreenTest() override {
    driver_.world().LoadScene(content::kMapScene);
    driver_.Step();
    fs::remove(ledger_);
  }

  eng::Transform* Part(const char* path) { return screen_->transform().Find(path); }
  bool shown() { return Part("PlatformPanel")->gameObject().activeInHierarchy(); }
  std::string Text(const char* name) {
    std::string path = std::string("PlatformPanel/") + name;
    auto* text = Part(path.c_str())->gameObject().GetComponent<eng::UiText>();
    return text ? text->text : "";
  }

  fs::path ledger_;
  eng::MemoryStore store_;
  eng::LocalPlatform platform_;
  host::Installation installation_;
  eng::HeadlessDriver driver_;
  desktop::PlatformScreen* screen_ = nullptr;
};

TEST_F(PlatformScreenTest, ShowsWhileThePlatformWaitsStartsTheChosenMatchAndThenShowsItsScore) {
  driver_.Step();
  EXPECT_FALSE(shown()) << "not before the platform is launched";
  platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  driver_.Step();
  ASSERT_TRUE(shown());

  screen_->Change(2, 2, 3);
  screen_->seed = 77;
  screen_->StartMatch();
  ASSERT_TRUE(platform_.CurrentMatch());
  EXPECT_EQ(platform_.CurrentMatch()->seed, 77u);
  EXPECT_EQ(platform_.CurrentMatch()->gameParams.at("minLevel"), "2");
  EXPECT_EQ(platform_.CurrentMatch()->gameParams.at("boosters"), "3");
  driver_.Step(3);
  EXPECT_FALSE(shown()) << "the match plays without the screen over it";
  EXPECT_EQ(Brivel::LevelController::GetCurrentLevel(), 2);

  platform_.ReportMatchScore(4321);
  driver_.Step();
  ASSERT_TRUE(shown());
  EXPECT_NE(Text("Status").find("score 4321"), std::string::npos) << Text("Status");
  EXPECT_NE(Text("Ledger").find("levels 2-2  score 4321"), std::string::npos) << Text("Ledger");
  EXPECT_EQ(screen_->seed, 78u) << "the next match meets other balls";
}

TEST_F(PlatformScreenTest, ParametersStayWithinTheShippedLevelsAndCloseExitsThePlatform) {
  platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  screen_->Change(0, 999, -4);
  EXPECT_EQ(screen_->minLevel, 1);
  EXPECT_EQ(screen_->maxLevel, screen_->levelCount);
  EXPECT_EQ(screen_->boosters, 0);
  EXPECT_GE(screen_->levelCount, 15);
  screen_->Change(5, 3, 2);
  EXPECT_EQ(screen_->maxLevel, 5) << "the highest level is never below the lowest";
  screen_->Close();
  EXPECT_FALSE(platform_.IsLaunched());
  driver_.Step();
  EXPECT_FALSE(shown());
}

}  // namespace
