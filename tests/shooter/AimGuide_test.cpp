#include "shooter/AimGuide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/BoardView.h"
#include "core/GameState.h"
#include "core/SphereController.h"
#include "core/Utils.h"
#include "host/MatchSession.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Render.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "shooter/BallShooter.h"
#include "tests/match/GameSceneFixture.h"

namespace Brivel {
namespace {

// A shipped level played as a player plays it, through the match's inputs.
class Twin {
 public:
  Twin(int level, std::uint64_t seed) {
    settings_.gameParams = {
        {"minLevel", std::to_string(level)}, {"maxLevel", std::to_string(level)}, {"boosters", "0"}};
    settings_.seed = seed;
    settings_.bot = host::BotKind::None;
    settings_.player = true;
    settings_.store = &store_;
    session_.emplace(settings_, driver_);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames && !session_->ended(); ++i) session_->Step();
  }
  bool ended() const { return session_->ended(); }
  host::Inputs& inputs() { return session_->inputs(); }
  eng::Vec2 ToScreen(eng::Vec3 point) const { return driver_.ToScreen(point); }
  BallShooter& shooter() { return *BallShooter::instance; }

  // Steps until the shooter would fire at once; false if that does not come.
  bool WaitUntilReady() {
    for (int i = 0; i < 900 && !ended(); ++i) {
      if (GameState::IsNormal() && shooter().slots[0].sphere && !shooter().isReplacing && !shooter().isExchanging)
        return true;
      Step();
    }
    return false;
  }

  void Fire(eng::Vec3 at) {
    inputs().PointerDown(ToScreen(at));
    Step();
    inputs().PointerUp(ToScreen(at));
  }

 private:
  eng::MemoryStore store_;
  host::MatchSettings settings_;
  eng::HeadlessDriver driver_;
  std::optional<host::MatchSession> session_;
};

// Where a fired ball ended: the chain balls beside it when it was inserted, or nothing if it left.
struct Landing {
  bool inserted = false;
  std::vector<const Sphere*> beside;
};

Landing FollowShot(Twin& twin, const eng::Ref<Sphere>& shot) {
  for (int frame = 0; frame < 240 && shot && !twin.ended(); ++frame) {
    twin.Step();
    if (!shot) break;
    for (SphereController* controller : SphereController::All()) {
      const auto& list = controller->spheres;
      auto at =
          std::find_if(list.begin(), list.end(), [&](const eng::Ref<Sphere>& b) { return b.get() == shot.get(); });
      if (at == list.end()) continue;
      Landing landing{true, {}};
      if (at != list.begin()) landing.beside.push_back((at - 1)->get());
      if (at + 1 != list.end()) landing.beside.push_back((at + 1)->get());
      return landing;
    }
  }
  return {};
}

// Chain balls a shot could be aimed at: ordinary, on screen and clear of the path's start.
std::vector<Sphere*> AimableBalls() {
  std::vector<Sphere*> balls;
  const eng::Camera& camera = *eng::Camera::main();
  for (SphereController* controller : SphereController::All())
    for (const eng::Ref<Sphere>& ball : controller->spheres) {
      if (!ball || ball->status != Sphere::Status::Moving || !Utils::IsNormalBall(*ball)) continue;
      eng::Vec3 p = ball->transform().position();
      bool inView = std::abs(p.x) < camera.halfWidth() - 0.5f && std::abs(p.y) < camera.halfHeight() - 1.2f;
      if (inView && ball->GetDistanceToBegin() > 1.5f) balls.push_back(ball.get());
    }
  return balls;
}

// The ball the guide marks is the ball the shot joins, shot after shot on a changing board, including
// balls hidden behind others (the guide marks the one in front) and aims that meet nothing.
TEST(AimGuideTwin, TheMarkedBallIsTheOneTheShotJoins) {
  struct Case {
    int level;
    std::uint64_t seed;
    int warmUpFrames;
  };
  for (Case c : {Case{5, 7, 600}, Case{2, 3, 700}, Case{9, 11, 650}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Twin twin(c.level, c.seed);
    twin.Step(c.warmUpFrames);
    int joined = 0, hidden = 0;
    for (int shot = 0; shot < 8; ++shot) {
      ASSERT_TRUE(twin.WaitUntilReady()) << "shot " << shot;
      std::vector<Sphere*> balls = AimableBalls();
      ASSERT_FALSE(balls.empty());
      Sphere* aimed = balls[static_cast<std::size_t>(shot * 7) % balls.size()];
      eng::Vec3 at = aimed->transform().position();
      AimPrediction guide = AimGuide::Predict(twin.shooter(), at);
      ASSERT_NE(guide.target, nullptr) << "shot " << shot << " aimed at a ball meets nothing";
      hidden += guide.target != aimed;
      eng::Ref<Sphere> fired = twin.shooter().slots[0].sphere;
      twin.Fire(at);
      Landing landing = FollowShot(twin, fired);
      ASSERT_TRUE(landing.inserted) << "shot " << shot;
      EXPECT_NE(std::find(landing.beside.begin(), landing.beside.end(), guide.target), landing.beside.end())
          << "shot " << shot << " joined away from the marked ball";
      ++joined;
    }
    EXPECT_EQ(joined, 8);
    EXPECT_GT(hidden, 0) << "no aimed ball was behind another, so the guide's choice of the first was not tried";

    // An aim into empty board: nothing is marked, and the shot leaves without joining.
    ASSERT_TRUE(twin.WaitUntilReady());
    const eng::Transform& cannon = *twin.shooter().transform().parent();
    std::optional<eng::Vec3> empty;
    for (int k = 0; k < 36 && !empty; ++k) {
      float angle = static_cast<float>(k) * 10.0f * 3.14159265f / 180.0f;
      eng::Vec3 point = cannon.position() + eng::Vec3{std::cos(angle), std::sin(angle), 0} * 1.5f;
      if (!AimGuide::Predict(twin.shooter(), point).target) empty = point;
    }
    ASSERT_TRUE(empty) << "every direction meets a ball";
    eng::Ref<Sphere> fired = twin.shooter().slots[0].sphere;
    twin.Fire(*empty);
    EXPECT_FALSE(FollowShot(twin, fired).inserted) << "the guide marked nothing, but the shot joined the chain";
  }
}

using fixture::GameSceneTest;

constexpr eng::Vec3 kOnBoard{2, 1, 0};  // clear of the cannon and the interface

class AimGuideScene : public GameSceneTest {
 public:
  void SetUp() override { StartMatch(1); }

  void Hover(eng::Vec3 at, bool over = true) {
    world().input().PointerMove(Screen(at));
    world().input().SetPointerOver(over);
    driver.Step();
  }
  eng::Vec3 CannonPosition() { return shooter().transform().parent()->position(); }
};

TEST_F(AimGuideScene, TheGuideAimsOnlyWhereTheShooterWouldTakeAShot) {
  struct Case {
    const char* name;
    bool over;
    bool onCannon;
    bool dialog;
    bool aims;
  };
  const Case cases[] = {
      {"hovering the board", true, false, false, true},
      {"the pointer away from the window", false, false, false, false},
      {"over the cannon, where a press swaps", true, true, false, false},
      {"under a dialog", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dialog) dialogs().ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
    Hover(c.onCannon ? CannonPosition() : kOnBoard, c.over);
    std::optional<eng::Vec3> aimed = AimGuide::AimedPoint(shooter());
    ASSERT_EQ(aimed.has_value(), c.aims);
    if (aimed) {
      EXPECT_NEAR(eng::Distance(*aimed, kOnBoard), 0, 0.02f);
    }
    if (c.dialog) dialogs().CloseCurrentDialog();
    driver.StepSeconds(0.5f);
  }
}

// The line the window draws: the guide from the barrel to the first ball in the way and a ring on it
// while hovering; with the switch off (or no hover) the short stub along the barrel and no ring.
TEST_F(AimGuideScene, TheAimLineDrawsTheGuideToTheMarkedBallOrTheStubWhenSwitchedOff) {
  driver.StepSeconds(6);  // the first balls roll in
  auto* line = world().FindObjectOfType<content::AimLine>();
  ASSERT_NE(line, nullptr);
  auto* band = line->GetComponent<eng::LineRenderer>();
  auto* ring = line->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(band && ring);
  std::vector<Sphere*> balls = AimableBalls();
  ASSERT_FALSE(balls.empty());
  eng::Vec3 target = balls.front()->transform().position();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    AimGuide::SetEnabled(on);
    Hover(target);
    AimPrediction guide = AimGuide::Predict(shooter(), target);
    ASSERT_NE(guide.target, nullptr);
    float stub = eng::Distance(band->points[0], band->points[1]);
    // The line was laid in the step, before the chain's own move of that step.
    constexpr float kOneFrameOfRolling = 0.06f;
    if (on) {
      EXPECT_NEAR(eng::Distance(band->points[1], guide.to), 0, kOneFrameOfRolling);
      EXPECT_NEAR(eng::Distance(band->points[1], guide.target->transform().position()), 2 * Sphere::RADIUS, 0.3f);
      EXPECT_TRUE(ring->visible);
      EXPECT_NEAR(eng::Distance(line->transform().position(), guide.target->transform().position()), 0,
                  kOneFrameOfRolling);
    } else {
      EXPECT_FALSE(ring->visible);
      EXPECT_LT(stub, 3.0f);
    }
  }
  AimGuide::SetEnabled(true);
  Hover(target, false);
  EXPECT_FALSE(ring->visible) << "a pointer that left the window still shows the guide";
}

}  // namespace
}  // namespace Brivel
