/*
 * Checks how a match start turns into a game: the platform hands text parameters to the launched
 * delegate, which draws the level, stores the boosters and has the game scene loaded on the next
 * frame. The outcome is read from static state in LevelController, CUtils and SphereController,
 * which carries over from one start to the next, so tests that expect no change first set known
 * values. Other tests cover the number parser, the play button that launches the delegate, and a
 * second match following the first.
 */
#include "match/TournamentController.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/scenes/GameContent.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "core/Waves.h"
#include "host/Installation.h"
#include "match/ButtonPlay.h"
#include "match/MainController.h"
#include "match/MatchEntry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/LocalPlatform.h"
#include "platform/tournament/MatchIdHash.h"
#include "platform/tournament/SplitMix64.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"
#include "shell/CUtils.h"
#include "shooter/MatchBoosters.h"

namespace Brivel {
namespace {

using Params = std::map<std::string, std::string>;

// Builds the parameters as text, the form in which the delegate receives and parses them.
Params Match(std::string min, std::string max, std::string boosters = "4") {
  return {{"minLevel", std::move(min)}, {"maxLevel", std::move(max)}, {"boosters", std::move(boosters)}};
}

// The local platform, launched with the game's delegate, over a world that knows the shipped levels.
class MatchEntryTest : public ::testing::Test {
 public:
  // The scenes are registered before the launch, so a match start finds the game scene it loads.
  MatchEntryTest() {
    content::RegisterGameContent(world(), {.levelFolder = ORB_CONTENT_DIR "/levels"});
    world().RegisterScene(kEmptyScene, "Empty", [](eng::World&) {});
    platform.LaunchPlatform(std::make_unique<TournamentController>());
  }
  // Moving to the empty scene and stepping once takes the game scene down while the store and
  // platform still exist.
  ~MatchEntryTest() override {
    world().LoadScene(kEmptyScene);
    driver.Step();
  }

  eng::World& world() { return driver.world(); }
  // The scene standing after the frame that follows the match start.
  int SceneAfterAFrame() {
    // A scene load takes effect during the next frame, so the active scene is read only after a
    // step.
    driver.Step();
    return world().activeSceneIndex();
  }

  static constexpr int kEmptyScene = 99;
  // Members are destroyed in reverse order: the driver with its world goes first, then the
  // installation, and last the platform and store it points to.
  eng::MemoryStore store;
  eng::LocalPlatform platform{{.writeLedger = false}};
  host::Installation installation{{.store = &store, .platform = &platform}};
  eng::HeadlessDriver driver;
};

// ---------------------------------------------------------------- the level draw

struct DrawCase {
  int min, max;
  std::set<int> levels;  // every level the draw gives over the seeds
};

TEST_F(MatchEntryTest, TheLevelIsTheMatchsFirstSharedDrawBetweenMinAndMaxExclusive) {
  for (const DrawCase& c : {DrawCase{5, 5, {5}}, DrawCase{1, 2, {1}}, DrawCase{3, 7, {3, 4, 5, 6}}}) {
    SCOPED_TRACE(std::to_string(c.min) + "/" + std::to_string(c.max));
    std::set<int> drawn;
    // 200 seeds are plenty to hit all four levels of the widest range, so the set can be compared
    // for equality.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      platform.StartMatch(Match(std::to_string(c.min), std::to_string(c.max)), seed);
      int level = LevelController::GetCurrentLevel();
      drawn.insert(level);
      float first = eng::SplitMix64(seed).NextUnit();
      // The draw is a fraction in [0, 1) scaled by the span: for 3 to 7, a draw of 0.5 gives 3 +
      // int(2.0) = 5. Equal bounds give a span of 0 and so the minimum itself.
      ASSERT_EQ(level, c.min + static_cast<int>(first * static_cast<float>(c.max - c.min))) << "seed " << seed;
      // The draw count starts over with each match, and choosing a level uses up exactly one draw.
      ASSERT_EQ(platform.MatchDraws(), 1u) << "seed " << seed;
    }
    EXPECT_EQ(drawn, c.levels);
  }
}

TEST_F(MatchEntryTest, LogsTheLevelRangeThenLoadsTheGameSceneWithoutTheFader) {
  eng::LogCapture log;
  // The blanks and the plus sign are gone from the expected log line, so it is built from the
  // parsed numbers.
  platform.StartMatch(Match(" 3", "+7 "), 11);
  bool logged = false;
  for (const auto& line : log.Lines()) logged = logged || line.text == "3 7";
  EXPECT_TRUE(logged);
  EXPECT_EQ(SceneAfterAFrame(), content::kGameScene);
}

// ---------------------------------------------------------------- boosters

TEST_F(MatchEntryTest, BoostersAreStoredAsGiven) {
  // Negative counts are stored unchanged rather than raised to zero.
  for (auto [text, value] :
       std::map<std::string, int>{{"0", 0}, {"1", 1}, {"2", 2}, {"4", 4}, {"-1", -1}, {"\t+3 ", 3}}) {
    platform.StartMatch(Match("1", "1", text), 5);
    EXPECT_EQ(CUtils::BoostersForMatch, value) << '"' << text << '"';
  }
}

// ---------------------------------------------------------------- refused parameters

struct BadCase {
  const char* parameter;
  Params params;
  bool levelDrawn;  // the level was stored before the bad parameter was read
};

TEST_F(MatchEntryTest, ABadParameterIsNamedAndLeavesWhatWasStoredBeforeItWithNoSceneLoad) {
  Params missingMin = Match("1", "1");
  missingMin.erase("minLevel");
  Params missingBoosters = Match("2", "2");
  missingBoosters.erase("boosters");
  // The cases follow the reading order: minLevel, maxLevel, then the level is drawn and stored,
  // then boosters. A bad booster value therefore leaves level 2 behind, while a bad bound leaves
  // the old level.
  const BadCase cases[] = {
      {"minLevel", missingMin, false},
      {"maxLevel", Match("1", "three"), false},
      {"minLevel", Match("2147483648", "3"), false},
      {"maxLevel", Match("1", "1.5"), false},
      {"maxLevel", Match("1", ""), false},
      {"boosters", Match("2", "2", "-2147483649"), true},
      {"boosters", missingBoosters, true},
      {"boosters", Match("2", "2", "1 2"), true},
  };
  for (const BadCase& c : cases) {
    // 9 and 3 differ from the values these cases could store, so an unwanted write would show.
    LevelController::SetCurrentLevel(9);
    CUtils::BoostersForMatch = 3;
    try {
      platform.StartMatch(c.params, 8);
      // Reached only when StartMatch returns normally, which means the bad value got through.
      ADD_FAILURE() << c.parameter << " was accepted";
    } catch (const MatchParameterError& error) {
      EXPECT_EQ(error.parameter(), c.parameter);
      // The message has to hold the parameter name in double quotes, so a log tells which one was
      // refused.
      EXPECT_NE(std::string(error.what()).find('"' + std::string(c.parameter) + '"'), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(LevelController::GetCurrentLevel(), c.levelDrawn ? 2 : 9) << c.parameter;
    EXPECT_EQ(CUtils::BoostersForMatch, 3) << c.parameter;
    EXPECT_NE(SceneAfterAFrame(), content::kGameScene) << c.parameter;
  }
}

struct ParseCase {
  const char* text;
  std::optional<std::int32_t> value;
};

TEST(ParseDecimalInt32, TakesASignAndSurroundingBlanksAndNothingOutside32Bits) {
  // Blanks are skipped at the ends but refused after a sign, and leading zeros do not mean octal:
  // 007 is 7. Both 32-bit limits parse, and one step beyond either gives no value instead of
  // wrapping.
  const ParseCase cases[] = {
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {" \t007\n", 7},
      {"+0", 0},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"- 7", std::nullopt},
      {"+-1", std::nullopt},
      {"7a", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseDecimalInt32(c.text), c.value) << '"' << c.text << '"';
}

// ---------------------------------------------------------------- the wave shuffle

TEST_F(MatchEntryTest, AMatchSeedsTheWaveShuffleFromItsIdWithoutASharedDraw) {
  platform.StartMatch(Match("1", "1"), 3, "match-77");
  EXPECT_EQ(SphereController::ShuffleSeed(), eng::MatchIdHash("match-77"));
  // The one draw counted is the level's; the shuffle seed is a hash of the id and takes nothing
  // from the shared sequence.
  EXPECT_EQ(platform.MatchDraws(), 1u);
}

// ---------------------------------------------------------------- the play button and two matches

TEST_F(MatchEntryTest, ThePlayButtonReturnsToTheReturnSceneAndLaunchesTheGamesDelegate) {
  eng::LocalPlatform closed({.writeLedger = false});
  // Held in an optional so that this installation can be removed before the test ends, while the
  // platform it points to is still alive.
  std::optional<host::Installation> closedInstalled;
  closedInstalled.emplace(host::InstallationSettings{.platform = &closed});
  eng::SceneObject& object = world().CreateObject("Play");
  auto& button = object.AddComponent<eng::UiButton>();
  object.AddComponent<ButtonPlay>();
  // A frame passes before the click so that the button's components have started.
  driver.Step();
  button.Click();
  EXPECT_TRUE(closed.IsLaunched());
  EXPECT_EQ(SceneAfterAFrame(), content::kReturnScene);

  // No delegate was launched by hand on this platform, so a level of 4 shows that the button's
  // launch supplied the game's own.
  closed.StartMatch(Match("4", "4"), 2);
  EXPECT_EQ(LevelController::GetCurrentLevel(), 4);
  EXPECT_EQ(SceneAfterAFrame(), content::kGameScene);
  closed.Exit();
  // Leaving the platform does not change the scene by itself.
  EXPECT_EQ(SceneAfterAFrame(), content::kGameScene);
  closedInstalled.reset();  // the fixture's platform again
}

TEST_F(MatchEntryTest, ASecondMatchTakesItsOwnLevelAndBoostersAndGivesSpentBoostersBack) {
  platform.StartMatch(Match("1", "1", "2"), 1);
  // Gives the game scene time to load and its MainController to register as the instance.
  driver.Step(3);
  ASSERT_NE(MainController::instance, nullptr);
  EXPECT_EQ(MainController::instance->level, 1);
  MatchBoosters::Spend(0);  // the Bomb booster used up

  platform.StartMatch(Match("2", "3", "-1"), 2);
  driver.Step(3);
  ASSERT_NE(MainController::instance, nullptr);
  // The range 2 to 3 excludes 3, so level 2 is certain whatever the seed.
  EXPECT_EQ(MainController::instance->level, 2);
  EXPECT_EQ(CUtils::BoostersForMatch, -1);
  // The spent booster is back at 1, so spending does not carry over into the next match.
  EXPECT_EQ(MatchBoosters::Count(0), 1);
}

}  // namespace
}  // namespace Brivel
