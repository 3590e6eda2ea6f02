// A fired ball meeting a chain: the side it goes in on, the push, the join, and the special strikes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/Installation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/services/Vibrator.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"
#include "tests/core/ChainFixture.h"

namespace Brivel::chain {
namespace {

constexpr Vec3 kDown{0, -1, 0};

class InsertionTest : public ChainTest {
 protected:
  void SetUp() override { Build(StraightLevel(0)); }

  // Fires a ball that touches only `target`: from above it, `dx` along the path, 0.4 off it.
  eng::Ref<Sphere> FireAt(char kind, const Sphere& target, float dx, Vec3 direction) {
    Vec3 at = target.transform().position();
    return Fire(kind, {at.x + dx, at.y + 0.4f, 0}, direction);
  }
  Vec3 Toward(const Sphere& target, float dx, float placeDx) {
    Vec3 at = target.transform().position();
    return Vec3{at.x + placeDx, 0, 0} - Vec3{at.x + dx, 0.4f, 0};
  }
};

// ---------------------------------------------------------------- which side

struct SideCase {
  const char* name;
  float dx;   // where the ball is, along the path from the ball it touches
  float aim;  // 0: straight down; otherwise the x offset of the point it flies at
  bool ahead;
};

// The places ahead and behind lie one diameter along the path either side of the touched ball.
TEST_F(InsertionTest, AFiredBallGoesInOnTheClearlyNearerSideElseTheStraighterOneElseBehind) {
  const SideCase cases[] = {
      {"clearly nearer ahead", 0.10f, 0, true},
      {"clearly nearer ahead, flying at the place behind", 0.12f, -kDiameter, true},
      {"exactly between, flying straight at the chain", 0, 0, false},
      {"a little nearer ahead, flying at the place behind", 0.03f, -kDiameter, false},
      {"a little nearer behind, flying at the place ahead", -0.03f, kDiameter, true},
      {"a little nearer behind, flying straight down", -0.03f, 0, false},
  };
  for (const SideCase& c : cases) {
    Sphere::List balls = Lay("R R R R R", 10);
    Sphere& target = *balls[2];
    Vec3 direction = c.aim == 0 ? kDown : Toward(target, c.dx, c.aim);
    eng::Ref<Sphere> shot = FireAt('B', target, c.dx, direction);
    Step();
    ASSERT_EQ(shot->status, Status::Joining) << c.name;
    EXPECT_EQ(Describe(), c.ahead ? "R R | B* | R R R" : "R R R | B* | R R") << c.name;
    EXPECT_EQ(shot->jointFollower, c.ahead ? balls[2] : balls[3]) << c.name;
    EXPECT_EQ(shot->jointLeader, c.ahead ? balls[1] : balls[2]) << c.name;
    EXPECT_EQ((GameState::states), (std::vector{GameState::State::Normal, GameState::State::Joining})) << c.name;
    for (const auto& ball : Sphere::List(chain().spheres)) ball->MyDestroy();
    GameState::EndJoining();
    Step();
  }
}

TEST_F(InsertionTest, AShotTouchingTheChainNearThePathStartExplodes) {
  Sphere::List balls = Lay("R R", 0.6f);
  eng::Ref<Sphere> shot = FireAt('B', *balls[0], 0.1f, kDown);
  Step();
  EXPECT_EQ(shot->status, Status::Destroyed) << "shrinking away";
  EXPECT_EQ(Describe(), "R R");
  EXPECT_TRUE(GameState::IsNormal());
}

TEST_F(InsertionTest, AShotFliesOnWhileAnotherMotionIsInProgress) {
  Sphere::List balls = Lay("R R R", 10);
  GameState::BeginBackwarding();
  eng::Ref<Sphere> shot = FireAt('B', *balls[1], 0.1f, kDown);
  Step();
  EXPECT_EQ(shot->status, Status::Flying);
  EXPECT_EQ(Describe(), "R R R");
  GameState::EndBackwarding();
}

TEST_F(InsertionTest, TouchingAnIcedBallBreaksALayer) {
  Sphere::List balls = Lay("R Ri2 R", 10);
  FireAt('B', *balls[1], 0.1f, kDown);
  Step();
  EXPECT_EQ(balls[1]->iceLayer, 1);
}

// ---------------------------------------------------------------- pushing and joining

struct JoinCase {
  const char* name;
  float levelSpeed;
  float rearSpeed;  // given to the segment behind the joining ball once it is in; 0 leaves it
  int frames;       // until the join completes
  float joined;
};

// A chain rolling at speed 1, ending in a pusher so that nothing stops it on settling. The gap opens
// at the difference of the two parts' speeds; the joining ball measures it after the part in front has
// moved and before the part behind has.
TEST_F(InsertionTest, TheFrontIsPushedUntilTheGapIsTwoDiametersThenTheJoinedChainTakesTheFasterSpeed) {
  for (JoinCase c : {JoinCase{"rear at the chain's speed", 1, 0, 9, 1}, {"rear faster", 3, 3, 18, 3}}) {
    chain().defaultSpeed = c.levelSpeed;
    Sphere::List balls = Lay("R R Y Y U", 10, 1);
    eng::Ref<Sphere> shot = FireAt('B', *balls[2], 0.1f, kDown);
    Step();
    ASSERT_EQ(shot->status, Status::Joining) << c.name;
    EXPECT_TRUE(balls[0]->pushing);
    EXPECT_EQ(balls[0]->speed, 1 + Sphere::PUSH_SPEED);
    EXPECT_EQ(balls[1]->follower, nullptr) << "cut in front of the joining ball";
    if (c.rearSpeed > 0) {
      balls[2]->speed = c.rearSpeed;
      balls[2]->OnHeadChanged();
    }
    int frames = 1;
    while (shot->status == Status::Joining && frames < 30) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(Describe(), "R R B Y Y U") << c.name;
    EXPECT_NEAR(balls[0]->speed, c.joined, 0.01f) << c.name;
    EXPECT_FALSE(balls[0]->pushing) << c.name;
    EXPECT_EQ(shot->transform().parent(), &chain().transform());
    EXPECT_TRUE(GameState::IsNormal()) << c.name;
    for (const auto& ball : Sphere::List(chain().spheres)) ball->MyDestroy();
    Step();
  }
}

TEST_F(InsertionTest, ABallAtTheRearEndSlidesHalfADiameterBehindAndJoinsAfterItsTimeOut) {
  Sphere::List balls = Lay("R R Y", 10);
  eng::Ref<Sphere> shot = FireAt('B', *balls[2], -0.1f, kDown);
  Step();
  ASSERT_EQ(shot->jointLeader, balls[2]);
  EXPECT_EQ(shot->jointFollower, nullptr);
  Step(3);
  EXPECT_EQ(shot->status, Status::Joining) << "0.05 s is not yet past the time-out";
  Step();
  EXPECT_EQ(shot->status, Status::Moving) << "0.067 s is";
  EXPECT_EQ(shot->Leader(), balls[2]);
  EXPECT_EQ(balls[0]->speed, 0) << "the push is taken back";
  Step();
  EXPECT_NEAR(eng::Distance(shot->transform().position(), balls[2]->transform().position()), kDiameter, 1e-4f);
}

TEST_F(InsertionTest, GoingInAheadOfAHeadPastAPusherTakesThePushersPlace) {
  Sphere::List balls = Lay("R R U | B B", 10);
  Place(*balls[3], 10 - 2 * kDiameter - 0.8f);  // the rear head 0.8 behind the pusher
  Place(*balls[4], 10 - 3 * kDiameter - 0.8f);
  Vec3 pusher = balls[2]->transform().position();
  eng::Ref<Sphere> shot = Fire('G', {pusher.x - 0.4f, 0, 0}, kDown);  // touching the pusher and the blue head
  Step();
  EXPECT_EQ(balls[2]->status, Status::Destroyed);
  EXPECT_EQ(shot->jointLeader, balls[1]);
  EXPECT_EQ(shot->jointFollower, balls[3]);
  StepUntil([&] { return shot->status != Status::Joining; }, 60);
  EXPECT_EQ(Describe(), "R R G B B");
}

// A hairpin: along x from the start, up 0.75 and back, so that a ball between the lanes touches both.
TEST_F(InsertionTest, APusherPassedOnTheOtherLaneIsNoNeighbourOfTheShotsPlace) {
  std::vector<Vec3> hairpin;
  for (int x = 0; x <= 10; ++x) hairpin.push_back({static_cast<float>(x), 0, 0});
  for (int x = 10; x >= 0; --x) hairpin.push_back({static_cast<float>(x), 0.75f, 0});
  chain().SetWaypoints(hairpin);
  const float upperX5 = 10 + 0.75f + 5;  // along the path to x = 5 on the upper lane
  Sphere::List front = Lay("R R U", upperX5 + 2 * kDiameter);
  Lay("G Y", 11);  // around the turn, between the two in the list
  Sphere::List rear = Lay("B B", 5);
  eng::Ref<Sphere> shot = Fire('P', {5.15f, 0.375f, 0}, kDown);  // touching the pusher and the blue head
  Step();
  ASSERT_EQ(shot->status, Status::Joining);
  EXPECT_EQ(shot->jointLeader, nullptr);
  EXPECT_EQ(shot->jointFollower, rear[0]);
  StepUntil([&] { return shot->status != Status::Joining; }, 60);
  EXPECT_EQ(front[2]->status, Status::Moving);
  EXPECT_EQ(Describe(), "R R U | G Y | P B B");
}

// The shot goes in behind the red, so the pusher is cut off and heads its own segment while it joins.
TEST_F(InsertionTest, AHeadMeetingAPusherThatAShotJoinsInFrontOfTakesThePushersPlaceInTheJoin) {
  Sphere::List balls = Lay("R U | B", 10);
  Place(*balls[2], 10 - 2 * kDiameter - 0.02f);  // just short of touching the pusher
  balls[2]->speed = 2;
  balls[2]->OnHeadChanged();
  eng::Ref<Sphere> shot = FireAt('G', *balls[0], -0.1f, kDown);
  Step();
  ASSERT_EQ(shot->jointFollower, balls[1]);
  Step();
  EXPECT_EQ(balls[1]->status, Status::Destroyed);
  StepUntil([&] { return GameState::IsNormal(); }, 60);
  EXPECT_EQ(Describe(), "R G B");
  EXPECT_EQ(balls[2]->Leader(), shot);
}

TEST_F(InsertionTest, AJoiningBallWithoutNeighboursIsDestroyedAndItsJoinEnds) {
  Sphere::List balls = Lay("R R Y", 10);
  eng::Ref<Sphere> shot = FireAt('B', *balls[2], -0.1f, kDown);
  Step();
  balls[2]->MyDestroy();
  Step(2);
  EXPECT_FALSE(shot);
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_EQ(probe.falls, 0);
}

struct ShotRunCase {
  const char* chain;
  std::vector<int> scores;
  const char* left;
};

// The shot goes in ahead of the yellow, after the reds.
TEST_F(InsertionTest, AShotThatCompletesARunOfThreeExplodesItOnceJoined) {
  for (ShotRunCase c : {ShotRunCase{"G R R Y U", {156}, "G | Y U"}, {"G B R Y U", {}, "G B R R Y U"}}) {
    Sphere::List balls = Lay(c.chain, 10);
    FireAt('R', *balls[3], 0.1f, kDown);
    Step();
    EXPECT_TRUE(probe.scores.empty()) << c.chain << ": not while it joins";
    StepUntil([&] { return GameState::IsNormal(); }, 60);
    EXPECT_EQ(probe.scores, c.scores) << c.chain;
    EXPECT_EQ(Describe(), c.left) << c.chain;
    for (const auto& ball : Sphere::List(chain().spheres)) ball->MyDestroy();
    probe.scores.clear();
    Step();
  }
}

// ---------------------------------------------------------------- colour and bomb balls

TEST_F(InsertionTest, AColourBallRepaintsTwoInFrontTheBallAndTwoBehindStoppingAtAPusher) {
  Sphere::List balls = Lay("Y Y R G B U", 10);
  random.Next(4, 0, 5);  // paints purple
  eng::Ref<Sphere> shot = FireAt('C', *balls[3], 0.1f, kDown);
  Step();
  EXPECT_FALSE(shot) << "spent";
  EXPECT_EQ(Describe(), "Y P P P P U");
  EXPECT_EQ(balls[2]->GetComponent<eng::MeshRenderer>()->material, MonoUtils::instance->sphereMaterials[4]);
  EXPECT_TRUE(GameState::IsNormal());
  ASSERT_EQ(SphereController::currentTypes.size(), 2u);
  EXPECT_EQ(SphereController::currentTypes[1].type, Type::Sphere5);
  EXPECT_EQ(SphereController::currentTypes[1].number, 4);
}

TEST_F(InsertionTest, ABombExplodesTheBallItTouchesWithTwoOnEachSide) {
  Sphere::List balls = Lay("R Y G B P R Y", 10);
  eng::Ref<Sphere> shot = FireAt('O', *balls[3], 0.1f, kDown);
  Step();
  EXPECT_FALSE(shot) << "spent";
  EXPECT_EQ(Describe(), "R | Y");
  EXPECT_EQ(probe.scores, std::vector<int>{390});
  EXPECT_TRUE(GameState::IsNormal());
}

// ---------------------------------------------------------------- the play area

TEST_F(InsertionTest, AShotLeavingThePlayAreaIsDestroyedItsFlightEndsAndThePhoneVibrates) {
  eng::MemoryStore store;
  store.SetInt("VIBRO", 1);
  eng::LoggingVibrator vibrator;
  host::Installation phone({.store = &store, .vibrator = &vibrator});
  eng::LogCapture log;

  world.Instantiate("Bound");
  eng::Ref<Sphere> shot = Fire('R', {0, 2, 0}, {0, 1, 0});
  StepSeconds(0.5f);
  EXPECT_FALSE(shot);
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_EQ(vibrator.Requests().size(), 1u);
  EXPECT_TRUE(log.Contains("VIBRATION"));
}

}  // namespace
}  // namespace Brivel::chain
