// Whole matches in the game scene, played by the chain rules alone: balls roll into the holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Invariants.h"
#include "core/MatchLink.h"
#include "host/Installation.h"
#include "tests/match/GameSceneFixture.h"

namespace Brivel {
namespace {

using fixture::GameSceneTest;
using fixture::TestLevel;

// What the chains tell the match, with the game time of each call.
struct Recorder : MatchProbe {
  std::vector<std::pair<int, float>> completedPaths;
  std::vector<float> completeTimes;
  int points = 0;
  int falls = 0;

  void OnAddScore(int value) override { points += value; }
  void OnBonus(eng::Vec3, int bonus) override { points += bonus; }
  void OnFallingHole() override { ++falls; }
  void OnCompletePath(int path) override { completedPaths.emplace_back(path, eng::Time::time()); }
  void OnCompleteTime(float time) override { completeTimes.push_back(time); }
};

class ScenarioTest : public GameSceneTest {
 public:
  // A short path at speed 2, so balls reach the hole within seconds.
  static TestLevel ShortLevel(int paths, const char* balls) {
    TestLevel level;
    level.numPaths = paths;
    level.speed = 2;
    level.waves = std::string(R"([{"listBalls": ")") + balls + R"(", "delay": 0}])";
    level.shortPaths = true;
    return level;
  }

  void Start(const TestLevel& level) {
    StartMatch(3, level);
    eng::SceneObject& checks = world().CreateObject("ChainInvariants");
    world().DontDestroyOnLoad(checks);
    monitor = &checks.AddComponent<ChainInvariantsMonitor>();
  }

  // Steps until the match has ended; the frame's game time then, or none.
  std::optional<float> PlayToTheEnd(float maxSeconds) {
    bool ended = driver.StepUntil([&] { return match().status == MainController::Status::Completed; },
                                  static_cast<int>(maxSeconds * 60));
    if (!ended) return std::nullopt;
    return eng::Time::time();
  }

  // Counts the score up, submits it and returns to the return scene.
  void Submit() {
    driver.StepUntil([&] { return world().activeSceneIndex() == content::kReturnScene; }, 60 * 20);
  }

  void ExpectNoViolation() {
    ASSERT_TRUE(monitor);
    EXPECT_FALSE(monitor->violation) << monitor->violation->ToString();
  }

  Recorder recorder;
  host::Installation probeInstalled{{.probe = &recorder}};
  eng::Ref<ChainInvariantsMonitor> monitor;
};

TEST_F(ScenarioTest, TheFifthBallInTheHoleLosesTheMatchAndLaterFallsChangeNothing) {
  Start(ShortLevel(1, "1 2 3 4 5 1 2"));
  std::optional<float> end = PlayToTheEnd(30);
  ASSERT_TRUE(end);
  EXPECT_EQ(recorder.falls, 5);
  EXPECT_EQ(match().NumBallFallHoles(), 5);
  EXPECT_EQ(Plays("Fail"), 1);
  EXPECT_TRUE(dialogs().IsDialogShowing(DialogType::Complete));
  driver.StepSeconds(3);  // the rest of the chain drains into the hole
  EXPECT_EQ(recorder.falls, 7);
  EXPECT_EQ(match().NumBallFallHoles(), 5);
  EXPECT_EQ(Score(), 0);  // the pusher's bonus came after the end
  EXPECT_EQ(Plays("Win"), 0);
  ExpectNoViolation();
  Submit();
  EXPECT_EQ(platform.reported, (std::vector<std::int32_t>{0}));
}

// With two paths the first cleared path does not end the match; the later bonus walk decides when it ends.
TEST_F(ScenarioTest, ATwoPathWinEndsOnlyAfterTheLaterBonusWalk) {
  Start(ShortLevel(2, "1"));
  std::optional<float> end = PlayToTheEnd(40);
  ASSERT_TRUE(end);
  ASSERT_EQ(recorder.completedPaths.size(), 2u);
  EXPECT_EQ(recorder.completedPaths[0].first, 0);  // path 1 starts its first wave seconds later
  EXPECT_EQ(recorder.completedPaths[1].first, 1);
  float latest = *std::max_element(recorder.completeTimes.begin(), recorder.completeTimes.end());
  EXPECT_GT(latest, recorder.completedPaths[1].second);
  EXPECT_GE(*end + 1e-3f, latest);
  EXPECT_LT(*end, latest + 2 * eng::kFixedStep);
  EXPECT_TRUE(match().isWin);
  EXPECT_EQ(Plays("Win"), 1);
  EXPECT_EQ(Plays("Fail"), 0);
  EXPECT_EQ(match().NumBallFallHoles(), 2);
  EXPECT_GT(recorder.points, 0);
  EXPECT_EQ(Score(), recorder.points);
  ExpectNoViolation();
  Submit();
  EXPECT_EQ(platform.reported, (std::vector<std::int32_t>{recorder.points}));
}

}  // namespace
}  // namespace Brivel
