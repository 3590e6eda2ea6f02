// The rain of bombs and the visible balls it aims at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/templates/ItemTemplates.h"
#include "core/GameState.h"
#include "core/MonoUtils.h"
#include "shooter/RainBomb.h"
#include "tests/shooter/SpecialsFixture.h"

namespace Brivel {
namespace {

using fixture::SpecialsTest;

constexpr eng::Vec3 kDropOffset{-3, 8, -4};

class RainTest : public SpecialsTest {
 public:
  MonoUtils& Registry() { return *MonoUtils::instance; }
  int Drops() { return Plays("FireBall"); }

  void StartRain() { Registry().StartRoutine(RainBomb(Registry())); }

  // Steps until the next bomb is dropped; the target it was aimed at (read before its fall begins).
  std::optional<eng::Vec3> NextDrop(int maxFrames = 60 * 3) {
    int before = Drops();
    if (!driver.StepUntil([&] { return Drops() > before; }, maxFrames)) return std::nullopt;
    eng::SceneObject* bomb = nullptr;
    for (Sphere* ball : world().FindObjectsOfType<Sphere>())
      if (ball->gameObject().name() == content::kRainBomb && ball->status == Sphere::Status::Flying)
        bomb = &ball->gameObject();
    if (!bomb) return std::nullopt;
    return bomb->transform().position() - kDropOffset;
  }

  static bool Near(eng::Vec3 a, eng::Vec3 b) { return eng::Distance(a, b) < 1e-4f; }
};

// With two paths the list takes the balls by distance from the front, path 0 first, on screen only.
TEST_F(RainTest, BallPositionsInterleaveTwoPathsAndLeaveOutBallsOffScreen) {
  StartOnBoard("1 2 3 4 5 1 2", 2);
  auto& first = Chain(0).spheres;
  auto& second = Chain(1).spheres;
  ASSERT_EQ(first.size(), 8u);  // with the wave's pusher
  ASSERT_EQ(second.size(), 8u);
  // Path 0 keeps 3 balls on screen, path 1 keeps 7.
  for (std::size_t i = 3; i < first.size(); ++i) first[i]->transform().SetPosition({3, 4.2f, 0});
  second[7]->transform().SetPosition({0, -5.1f, 0});

  std::vector<eng::Vec3> expected;
  for (std::size_t i = 0; i < 3; ++i) {
    expected.push_back(first[i]->transform().position());
    expected.push_back(second[i]->transform().position());
  }
  for (std::size_t i = 3; i < 7; ++i) expected.push_back(second[i]->transform().position());
  std::vector<eng::Vec3> positions = GetBallPositions();
  ASSERT_EQ(positions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Near(positions[i], expected[i])) << "entry " << i;
}

TEST_F(RainTest, OneVisibleBallDropsNothingAndDrawsNothing) {
  StartOnBoard("1");
  Script({});
  Chain().spheres.at(1)->transform().SetPosition({0, 6, 0});  // the pusher, above the screen
  StartRain();
  EXPECT_EQ(world().routineCount(Registry()), 0u);
  driver.StepSeconds(2);
  EXPECT_EQ(Drops(), 0);
  EXPECT_EQ(Draws(), 0u);
}

// With two balls (one and the pusher) every bomb falls on the front one, and each drop still draws one value.
TEST_F(RainTest, TwoVisibleBallsTakeTheFrontOneWithOneDrawPerDrop) {
  StartOnBoard("1");
  Script({0.99f});
  eng::Vec3 front = Chain().spheres.at(0)->transform().position();
  StartRain();
  std::optional<eng::Vec3> target = NextDrop();
  ASSERT_TRUE(target);
  EXPECT_TRUE(Near(*target, front));
  EXPECT_EQ(Draws(), 1u);
  EXPECT_FALSE(GameState::IsNormal());  // the bomb's flight
}

struct PickCase {
  const char* name;
  float value, pick;  // the drop's value, then the draw that picks the ball
  std::size_t entry;
};

// Six or more: six chances in ten for the fifth or sixth ball, else any but the last.
TEST_F(RainTest, SixOrMoreVisibleBallsAimAtTheFifthOrSixthSixTimesInTen) {
  const PickCase cases[] = {
      {"value 0.5: the pair, second of it", 0.5f, 0.75f, 5},
      {"value 0.59: the pair, first of it", 0.59f, 0.25f, 4},
      {"value 0.6: any but the last, by one draw", 0.6f, 0.99f, 5},
      {"value 0.9, low pick: the front ball", 0.9f, 0.0f, 0},
  };
  StartOnBoard("1 2 3 4 5 1");
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Script({c.value, c.pick});
    std::vector<eng::Vec3> visible = GetBallPositions();
    ASSERT_EQ(visible.size(), 7u);
    StartRain();
    std::optional<eng::Vec3> target = NextDrop();
    ASSERT_TRUE(target);
    EXPECT_TRUE(Near(*target, visible[c.entry]));
    EXPECT_EQ(Draws(), 2u);
    Restart();
  }
}

// Each drop waits for the last bomb's flight to close and for the gap; the rain ends after six bombs.
TEST_F(RainTest, DropsWaitForRestAndTheGapAndStopAfterSix) {
  StartOnBoard("1 2 3 4 5 1 2 3 4 5 1 2 3 4 5 1", 2);
  Script({});
  StartRain();
  std::vector<float> dropTimes;
  for (int i = 0; i < 8; ++i) {
    if (!NextDrop()) break;
    EXPECT_EQ(GameState::states.size(), 2u);  // each drop opens one flight, after the last one closed
    dropTimes.push_back(eng::Time::time());
  }
  EXPECT_EQ(dropTimes.size(), 6u);
  for (std::size_t i = 1; i < dropTimes.size(); ++i) EXPECT_GE(dropTimes[i] - dropTimes[i - 1], 0.6f - 1e-3f);
  EXPECT_EQ(world().routineCount(Registry()), 0u);
  EXPECT_TRUE(driver.StepUntil([] { return GameState::IsNormal(); }, 60 * 10));
}

// The list is taken right after a drop, while the bomb still falls: the board that bomb empties is
// seen one drop later, so one more bomb falls where the balls were, and then the rain stops.
TEST_F(RainTest, TheRainStopsEarlyWhenTheBoardEmpties) {
  StartOnBoard("1 2 3");
  Script({});
  StartRain();
  ASSERT_TRUE(NextDrop());  // a bomb takes all three and the pusher
  ASSERT_TRUE(NextDrop());
  EXPECT_TRUE(Chain().spheres.empty());
  EXPECT_FALSE(NextDrop());
  EXPECT_EQ(Drops(), 2);
  EXPECT_EQ(world().routineCount(Registry()), 0u);
}

}  // namespace
}  // namespace Brivel
