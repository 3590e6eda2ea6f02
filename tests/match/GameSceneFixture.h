#pragma once
// A game scene driven headless on levels written by the test: a memory store, a tournament platform
// with a scripted random source that records reported scores, and the registered game content.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "core/GameState.h"
#include "core/MatchDraws.h"
#include "core/MonoUtils.h"
#include "core/SphereController.h"
#include "host/Installation.h"
#include "match/CProgress.h"
#include "match/MainController.h"
#include "match/ScoreNumber.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/TournamentPlatform.h"
#include "progress/CProtectedPrefs.h"
#include "progress/LevelController.h"
#include "shell/DialogController.h"
#include "shooter/BallShooter.h"
#include "tests/support/TempFolder.h"

namespace Brivel::fixture {

class ScriptedPlatform final : public eng::TournamentPlatform {
 public:
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t score) override { reported.push_back(score); }
  float RandomValue() override {
    if (values.empty()) return 0;
    float value = values.front();
    values.pop_front();
    return value;
  }

  std::deque<float> values;  // served in order, then 0
  std::vector<std::int32_t> reported;
};

// A level with no play-field object whose paths wind across the view in rows, left to right first, inside
// the bounds the level rules keep paths to. The paths are long enough that no ball reaches its hole
// within a test.
struct TestLevel {
  int numPaths = 1;
  int score = 2000;
  float speed = 0.5f;
  std::string waves = R"([{"listBalls": "1 2 3", "delay": 0}])";
  std::string cannon = "[0, -3, 0]";
  bool shortPaths = false;  // straight, 5 units long, on the meadow play field

  std::string Json() const {
    std::string paths;
    if (shortPaths) {
      paths = "[[-2.5, 3.5, 0], [2.5, 3.5, 0]]";
      if (numPaths == 2) paths += ", [[-2.5, 2.5, 0], [2.5, 2.5, 0]]";
    } else if (numPaths == 2) {
      paths = Rows(4.4f, 6) + ", " + Rows(0.8f, 5);
    } else {
      paths = Rows(4.4f, 11);
    }
    std::string quad = shortPaths ? "Quad_Meadow" : "";
    return R"({"speed": )" + std::to_string(speed) + R"(, "numPaths": )" + std::to_string(numPaths) + R"(, "score": )" +
           std::to_string(score) + R"(, "quad": ")" + quad + R"(", "cannonPosition": )" + cannon + R"(, "attacks": )" +
           waves + R"(, "paths": {"name": "Rows", "controlPoints": [)" + paths + "]}}";
  }

  // `count` rows 0.6 apart from `top` down, each from x = -2 to 2 and back (the curve through the turns
  // swings out to 2.5, still inside the view).
  static std::string Rows(float top, int count) {
    std::string points;
    for (int row = 0; row < count; ++row) {
      std::string y = std::to_string(top - 0.6f * static_cast<float>(row));
      bool rightwards = row % 2 == 0;
      for (const char* x : {rightwards ? "-2" : "2", rightwards ? "2" : "-2"})
        points += (points.empty() ? "[" : ", [") + std::string(x) + ", " + y + ", 0]";
    }
    return "[" + points + "]";
  }
};

class GameSceneTest : public ::testing::Test {
 public:
  GameSceneTest() {
    content::RegisterGameContent(world(), {.levelFolder = levels.Path()});
    world().RegisterScene(kEmptyScene, "Empty", [](eng::World&) {});
  }
  ~GameSceneTest() override {
    // Objects leave through the engine's own destruction, so single instances clear themselves.
    world().LoadScene(kEmptyScene);
    driver.Step();
  }

  eng::World& world() { return driver.world(); }

  void WriteLevel(int level, const std::string& json) {
    eng::testing::WriteFileBytes(levels / ("Level_" + std::to_string(level) + ".json"), json);
  }

  // Loads the game scene on the level and runs its first two frames: the match controller's start,
  // then that of the chain controllers it made.
  void StartMatch(int level, const TestLevel& data = {}) {
    WriteLevel(level, data.Json());
    StartMatchOnStoredLevel(level);
  }

  void StartMatchOnStoredLevel(int level) {
    LevelController::SetCurrentLevel(level);
    driver.LoadScene(content::kGameScene);
    driver.Step(2);
  }

  // A ball from its template, in no chain (a colour drawn from the board when no type is given).
  Sphere& MakeBall(std::optional<Sphere::Type> type) { return SphereController::Spawn(type, MatchDraws::Cannon()); }

  MainController& match() { return *MainController::instance; }
  BallShooter& shooter() { return *BallShooter::instance; }
  DialogController& dialogs() { return *DialogController::instance; }
  int Score() const { return ScoreNumber::instance->Number(); }

  eng::Vec2 Screen(eng::Vec3 worldPoint) { return driver.ToScreen(worldPoint); }
  int Plays(const char* clip) { return world().audio().PlayCount(clip); }

  static constexpr int kEmptyScene = 99;

  eng::MemoryStore store;
  ScriptedPlatform platform;
  // Every draw, whichever stream it belongs to, comes from the script, in the order it is made.
  host::Installation installation{{.store = &store, .platform = &platform, .scriptedDraws = &platform}};
  eng::testing::TempFolder levels;
  eng::HeadlessDriver driver;
};

}  // namespace Brivel::fixture
