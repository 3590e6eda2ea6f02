// The local platform's screen: shown while the platform waits for a match, it starts one with the
// chosen parameters and seed, then shows the reported score and the ledger's latest line.
#include "orbchain/PlatformScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "content/ContentFolders.h"
#include "content/scenes/GameContent.h"
#include "host/Installation.h"
#include "host/MatchSession.h"
#include "match/TournamentController.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Drives the local platform's screen in a world without a window: calls the screen's own
// functions, steps frames and reads which parts show and what they say. The fixture gives platform
// and screen the same ledger file. Changes in the platform reach the screen on a later frame, so
// the tests step before they look. The last test does without the fixture, because it needs a
// ledger damaged beforehand and a verifier to judge it.
class PlatformScreenTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run at the same time from sharing a ledger. Tests
  // within one process do share the name, which is why the destructor removes the file.
  PlatformScreenTest()
      : ledger_(fs::temp_directory_path() / ("orbchain-platform-" + std::to_string(::getpid()) + ".jsonl")),
        platform_({.ledgerPath = ledger_, .writeLedger = true}),
        installation_({.store = &store_, .platform = &platform_}) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    screen_ = &desktop::PlatformScreen::Build(driver_.world(), platform_, ledger_);
    driver_.LoadScene(content::kReturnScene);
  }
  // Runs while all members are still alive, so the scene is left and a frame stepped before the
  // driver, installation and platform are destroyed.
  ~PlatformScreenTest() override {
    driver_.world().LoadScene(content::kMapScene);
    driver_.Step();
    fs::remove(ledger_);
  }

  // The path starts at the screen's own object. Callers dereference the result at once, so the
  // part must exist.
  eng::Transform* Part(const char* path) { return screen_->transform().Find(path); }
  bool shown() { return Part("PlatformPanel")->gameObject().activeInHierarchy(); }
  // A part without a text component reads as empty.
  std::string Text(const char* name) {
    std::string path = std::string("PlatformPanel/") + name;
    auto* text = Part(path.c_str())->gameObject().GetComponent<eng::UiText>();
    return text ? text->text : "";
  }

  // The order of these members matters: the platform is built with the ledger's path, and the
  // installation with pointers to the store and the platform. Members are destroyed in reverse, so
  // what is pointed to outlives its user.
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

  // The arguments are the lowest level, the highest level and the boosters.
  screen_->Change(2, 2, 3);
  screen_->seed = 77;
  screen_->StartMatch();
  ASSERT_TRUE(platform_.CurrentMatch());
  EXPECT_EQ(platform_.CurrentMatch()->seed, 77u);
  EXPECT_EQ(platform_.CurrentMatch()->gameParams.at("minLevel"), "2");
  EXPECT_EQ(platform_.CurrentMatch()->gameParams.at("boosters"), "3");
  // Gives the match a few frames to start and the screen to hide.
  driver_.Step(3);
  EXPECT_FALSE(shown()) << "the match plays without the screen over it";
  EXPECT_EQ(Brivel::LevelController::GetCurrentLevel(), 2);

  // The score goes straight to the platform, so the match need not be played to its end.
  platform_.ReportMatchScore(4321);
  driver_.Step();
  ASSERT_TRUE(shown());
  EXPECT_NE(Text("Status").find("score 4321"), std::string::npos) << Text("Status");
  EXPECT_NE(Text("Ledger").find("levels 2-2  score 4321"), std::string::npos) << Text("Ledger");
  EXPECT_EQ(screen_->seed, 78u) << "the next match meets other balls";
}

TEST_F(PlatformScreenTest, ParametersStayWithinTheShippedLevelsAndCloseExitsThePlatform) {
  platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  // Each value is brought to the nearest allowed one: 0 becomes 1, 999 the level count and -4 no
  // boosters.
  screen_->Change(0, 999, -4);
  EXPECT_EQ(screen_->minLevel, 1);
  EXPECT_EQ(screen_->maxLevel, screen_->levelCount);
  EXPECT_EQ(screen_->boosters, 0);
  EXPECT_GE(screen_->levelCount, 15);
  // When the two cross, the lowest level wins and the highest is raised from 3 to 5.
  screen_->Change(5, 3, 2);
  EXPECT_EQ(screen_->maxLevel, 5) << "the highest level is never below the lowest";
  screen_->Close();
  EXPECT_FALSE(platform_.IsLaunched());
  // The platform has exited already, but the panel hides only on the next frame.
  driver_.Step();
  EXPECT_FALSE(shown());
}

// The screen asks orbchain-verify about its ledger in the background and shows each line's verdict; a
// line without a record, an edited one and one that is not a ledger line are never shown as verified.
TEST(PlatformScreenVerdicts, EachLatestLineSaysWhetherItIsVerifiedWithoutStallingTheFrame) {
  eng::testing::TempFolder folder;
  fs::path ledger = folder / "ledger.jsonl";
  std::vector<int> scores;
  // Two level-1 matches give the ledger's first two lines, seed 3 and then seed 4.
  for (std::uint64_t seed : {3, 4}) {
    eng::MemoryStore store;
    host::MatchSettings settings;
    settings.gameParams = {{"minLevel", "1"}, {"maxLevel", "1"}, {"boosters", "4"}};
    settings.seed = seed;
    settings.store = &store;
    settings.ledger = ledger;
    eng::LogCapture quiet;
    host::MatchRun run = host::PlayMatch(settings);
    ASSERT_FALSE(run.ledgerFailure);
    scores.push_back(run.report.score);
  }
  const std::string honest = "score " + std::to_string(scores[0]);
  // The second score with a 9 in front, as the ledger will read after the edit below: 500 would
  // become 9500.
  const std::string edited = "score 9" + std::to_string(scores[1]);
  // An entry without a record, so there is nothing to replay. It is appended before the text is
  // edited, while the ledger is still whole.
  eng::AppendToLedger(ledger, {{"local-0000000000000009", 9, {{"minLevel", "2"}, {"maxLevel", "2"}}}, 77, "t"});
  std::string text = eng::testing::ReadFileBytes(ledger);
  std::size_t second = text.find('\n') + 1;
  // The key with its quotes and colon is 8 characters long, so the 9 lands just before the first
  // digit. The search starts at the second line to leave the first match alone.
  text.insert(text.find("\"score\":", second) + 8, "9");  // the second match's score edited
  std::ofstream(ledger, std::ios::trunc) << text << "garbage\n";

  eng::MemoryStore store;
  eng::LocalPlatform platform({.ledgerPath = ledger, .writeLedger = false});
  host::Installation installation({.store = &store, .platform = &platform});
  eng::HeadlessDriver driver;
  content::RegisterGameContent(driver.world(), {.levelFolder = content::DefaultLevelFolder()});
  // The last argument names the verifier to run; the fixture builds its screen without one.
  desktop::PlatformScreen& screen = desktop::PlatformScreen::Build(driver.world(), platform, ledger, ORB_VERIFIER);
  driver.LoadScene(content::kReturnScene);
  platform.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  auto ledgerText = [&] {
    return screen.transform().Find("PlatformPanel/Ledger")->gameObject().GetComponent<eng::UiText>()->text;
  };
  driver.Step();
  EXPECT_NE(ledgerText().find(honest + "  checking"), std::string::npos) << ledgerText();
  EXPECT_NE(ledgerText().find(edited + "  not verified"), std::string::npos) << "an edited line needs no verifier";
  // Waits at least 10 ms between frames and stops as soon as no line is being checked. After 600
  // tries, some six seconds, it gives up and the comparison below fails.
  for (int frame = 0; frame < 600 && ledgerText().find("checking") != std::string::npos; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    driver.Step();
  }
  std::vector<std::string> shown;
  std::istringstream lines(ledgerText());
  for (std::string line; std::getline(lines, line);)  // the time of day left out
    shown.push_back(line.find("levels") == std::string::npos ? line : line.substr(line.find("levels")));
  // The latest line comes first, so the ledger's order is reversed, and the unreadable line is
  // only counted at the end.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"levels 2-2  score 77  not verified", "levels 1-1  " + edited + "  not verified",
                                      "levels 1-1  " + honest + "  verified", "1 line(s) not readable: not verified"}));
  // Leaves the scene while the platform and installation still exist, as the fixture's destructor
  // does.
  driver.world().LoadScene(content::kMapScene);
  driver.Step();
}

}  // namespace
