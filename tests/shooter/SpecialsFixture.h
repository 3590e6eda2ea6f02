#pragma once
// A game scene with a short chain on screen, for items, the rain of bombs and boosters: balls loaded
// into the cannon by type, shots at points, and the shared draws counted.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/GameState.h"
#include "core/SphereController.h"
#include "tests/match/GameSceneFixture.h"

namespace Brivel::fixture {

class SpecialsTest : public GameSceneTest {
 public:
  // A level whose paths zigzag on screen (path 0 in the upper rows, path 1 below it), holding these
  // balls and the wave's closing pusher; steps until every path has spawned them all, the heads have
  // slowed from their entry speed to the level's and the board is at rest.
  // `fields` adds level fields, each with a leading comma.
  void StartOnBoard(const std::string& balls, int paths = 1, const std::string& fields = "") {
    std::string json = R"({"speed": 0.2, "numPaths": )" + std::to_string(paths) + fields +
                       R"(, "cannonPosition": [0, -3.5, 0], "attacks": [{"listBalls": ")" + balls +
                       R"(", "delay": 0}], "paths": {"controlPoints": [)" + Zigzag({4.2f, 3.2f, 2.2f, 1.2f}) +
                       (paths == 2 ? ", " + Zigzag({0.2f, -0.8f, -1.8f}) : std::string()) + "]}}";
    WriteLevel(1, json);
    StartMatchOnStoredLevel(1);
    ASSERT_TRUE(SettleBoard());
  }

  static std::string Zigzag(std::initializer_list<float> rows) {
    std::string points;
    bool rightwards = true;
    for (float y : rows) {
      for (float x : {rightwards ? -2.0f : 2.0f, rightwards ? 2.0f : -2.0f}) {
        points += (points.empty() ? "[" : ", [") + std::to_string(x) + ", " + std::to_string(y) + ", 0]";
      }
      rightwards = !rightwards;
    }
    return "[" + points + "]";
  }

  bool SettleBoard() {
    return driver.StepUntil(
        [&] {
          auto chains = SphereController::All();
          if (chains.empty()) return false;
          for (auto* chain : chains) {
            if (!chain->completeSpawning) return false;
            for (const auto& ball : chain->spheres)
              if (ball->IsHeader() && ball->speed > chain->defaultSpeed) return false;
          }
          return GameState::IsNormal();
        },
        60 * 30);
  }

  // A fresh match on the same level.
  void Restart() {
    world().LoadScene(content::kGameScene);
    ASSERT_TRUE(SettleBoard());
  }

  eng::Transform& Cannon() { return *shooter().transform().parent(); }
  Sphere* Loaded() { return shooter().slots[0].sphere.get(); }
  Sphere* Next() { return shooter().slots[1].sphere.get(); }
  SphereController& Chain(int path = 0) {
    int index = 0;
    for (SphereController* chain : SphereController::All())
      if (index++ == path) return *chain;
    throw std::out_of_range("no chain on path " + std::to_string(path));
  }

  // Replaces a slot's ball by a new one of the type.
  void Load(int slot, Sphere::Type type) {
    auto& entry = shooter().slots[static_cast<std::size_t>(slot)];
    if (entry.sphere) {
      entry.sphere->DestroyShadow();
      world().DestroyNow(entry.sphere->gameObject());
    }
    Sphere& ball = MakeBall(type);
    ball.transform().SetParent(&Cannon());
    ball.transform().SetPosition(entry.transform->transform().position());
    ball.status = Sphere::Status::Preparing;
    entry.sphere = &ball;
  }

  // Shared values are served from a long script, so each draw is counted by what is left of it.
  void Script(std::initializer_list<float> first) {
    platform.values.assign(first.begin(), first.end());
    while (platform.values.size() < kScriptLength) platform.values.push_back(0.5f);
  }
  std::size_t Draws() const { return kScriptLength - platform.values.size(); }

  static constexpr std::size_t kScriptLength = 10000;
};

}  // namespace Brivel::fixture
