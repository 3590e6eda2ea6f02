// Balls rolling along a path: heads, followers, the hole, segments meeting, the backward and pause effects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Pusher.h"
#include "core/Trace.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Render.h"
#include "tests/core/ChainFixture.h"

namespace Brivel::chain {
namespace {

class MotionTest : public ChainTest {
 protected:
  void SetUp() override { Build(StraightLevel(0.5f)); }
};

// Waypoint k stands at x = k + 1, so a ball `along` from the start stands at x = 1 + along.
TEST_F(MotionTest, AFollowerIsPlacedOneDiameterBehindItsLeaderAcrossAWaypoint) {
  Sphere::List balls = Lay("R R", 5.3f);  // the leader 0.3 into segment 5
  Step();
  EXPECT_EQ(balls[0]->pathIndex, 5);
  EXPECT_EQ(balls[1]->pathIndex, 4);
  EXPECT_NEAR(W()[5].x - Along(*balls[1]), 0.22f, 1e-4f);
}

TEST_F(MotionTest, AFollowerTooCloseToTheStartWaitsWhereItIs) {
  Sphere::List balls = Lay("R R", 0.3f);
  balls[1]->transform().SetPosition(W()[0]);
  Step();
  EXPECT_EQ(balls[1]->transform().position(), W()[0]);
}

struct SlowingCase {
  const char* name;
  bool pushing;
  float after1s;
  float after3_5s;
};

TEST_F(MotionTest, AFastHeadSlowsByOneUnitPerSecondToTheLevelSpeedUnlessPushing) {
  for (SlowingCase c : {SlowingCase{"free", false, 3.0f, 0.5f}, {"pushing", true, 4.0f, 4.0f}}) {
    Sphere::List balls = Lay("R R", 1, 4.0f);
    balls[0]->pushing = c.pushing;
    balls[0]->OnHeadChanged();
    StepSeconds(1);
    EXPECT_NEAR(balls[0]->speed, c.after1s, 0.02f) << c.name;
    EXPECT_EQ(balls[1]->speed, balls[0]->speed) << c.name << ": the segment shares the head's speed";
    StepSeconds(2.5f);
    EXPECT_NEAR(balls[0]->speed, c.after3_5s, 0.02f) << c.name;
    for (const auto& ball : balls) ball->MyDestroy();
  }
}

TEST_F(MotionTest, AHeadRollsForwardAtItsSpeedAndTheSegmentKeepsItsSpacing) {
  Sphere::List balls = Lay("R Y G", 4, 0.5f);
  StepSeconds(2);
  EXPECT_NEAR(Along(*balls[0]), 1 + 4 + 1.0f, 0.01f);
  EXPECT_NEAR(Along(*balls[0]) - Along(*balls[2]), 2 * kDiameter, 1e-4f);
}

// A rolling ball has no step of its own: its chain carries its shadow and its ice cover. They stay on it
// while it rolls, after a shot joins in front of it, and on the shot once it has joined.
TEST_F(MotionTest, ShadowsAndCoversStayOnTheirBallsAsTheChainCarriesThem) {
  Sphere::List balls = Lay("R Yi2 G B", 6, 0.5f);
  auto expectCarried = [](const Sphere& ball, const std::string& when) {
    Vec3 at = ball.transform().position();
    ASSERT_TRUE(ball.shadow) << when;
    EXPECT_EQ(ball.shadow->transform().position(), at + Sphere::SHADOW_OFFSET) << when;
    const Vec3 cover = at + Vec3{0, 0, -0.27f};
    if (ball.iceCover) {
      EXPECT_EQ(ball.iceCover->transform().position(), cover) << when;
    }
  };
  StepSeconds(1);
  EXPECT_TRUE(balls[1]->iceCover);
  for (const auto& ball : balls) expectCarried(*ball, "rolling");
  Vec3 at = balls[3]->transform().position();
  eng::Ref<Sphere> shot = Fire('P', {at.x + 0.1f, at.y + 0.4f, 0}, {0, -1, 0});
  ASSERT_TRUE(StepUntil([&] { return shot->status == Status::Moving; }, 120));
  StepSeconds(1);
  EXPECT_EQ(Describe(), "R Y G P B");
  for (const auto& ball : balls) expectCarried(*ball, "after the join");
  expectCarried(*shot, "the shot, joined");
}

// ---------------------------------------------------------------- the hole

struct FallCase {
  char kind;
  int counted;
};

// A pusher never gets there: once it heads the path it pays out instead (below).
TEST_F(MotionTest, EveryBallPastTheEndFallsAndIsCountedOnceButColourBalls) {
  for (FallCase c : {FallCase{'R', 1}, {'K', 1}, {'H', 1}, {'J', 1}, {'C', 0}}) {
    int before = probe.falls;
    eng::Ref<Sphere> faller = Lay(std::string(1, c.kind), 18.8f, 3)[0];
    StepUntil([&] { return !faller; }, 12);
    EXPECT_FALSE(faller) << c.kind;
    EXPECT_TRUE(chain().spheres.empty()) << c.kind;
    EXPECT_EQ(probe.falls - before, c.counted) << c.kind;
  }
}

TEST_F(MotionTest, AChainDrainsIntoTheHoleBallByBallAtTheSpeedItHad) {
  Sphere::List balls = Lay("R Y U G", 18.5f, 0.5f);
  eng::Ref<Sphere> front = balls[0];
  StepUntil([&] { return !front; }, 90);
  EXPECT_TRUE(balls[1]->IsHeader());
  EXPECT_EQ(balls[1]->speed, 0.5f);
  StepSeconds(6);
  EXPECT_TRUE(chain().spheres.empty());
  EXPECT_EQ(probe.falls, 3) << "red, yellow and green; not the pusher";
}

TEST_F(MotionTest, TheFallCounterPopsUpOnThePlayFieldWhereTheBallLeft) {
  world.RegisterTemplate("CountFall", [](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& count = w.CreateObject("CountFall");
    count.transform().SetLocalPosition({0, 0, -2});
    return count;
  });
  eng::SceneObject& field = world.Instantiate("Quad_Meadow");
  Lay("R", 18.95f, 3);
  Step(2);
  eng::SceneObject* count = world.Find("CountFall");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->transform().parent(), &field.transform());
  EXPECT_NEAR(count->transform().localPosition().x, W().back().x, 3 * kFrame) << "where the ball left";
  EXPECT_EQ(count->transform().localPosition().z, -2);
}

TEST_F(MotionTest, TheRunnerTravelsThePathOnceAndFallsUncounted) {
  eng::Ref<Trace> runner = world.Instantiate(MonoUtils::instance->trace[0]).GetComponent<Trace>();
  runner->Init(chain());
  StepSeconds(1);
  EXPECT_GT(Along(*runner), 5) << "at its template speed, slowing towards the level's";
  StepSeconds(6);
  EXPECT_FALSE(runner);
  EXPECT_EQ(probe.falls, 0);
}

// ---------------------------------------------------------------- segments meeting

TEST_F(MotionTest, AHeadThatReachesTheSegmentInFrontJoinsItAndDrivesIt) {
  Sphere::List balls = Lay("R R | B B", 8);
  balls[2]->speed = 2;
  balls[2]->OnHeadChanged();
  StepSeconds(0.5f);
  EXPECT_EQ(Describe(), "R R B B");
  EXPECT_GT(balls[0]->speed, 1.5f) << "the front segment takes the rear head's speed";
  EXPECT_EQ(balls[0]->speed, balls[3]->speed);
  EXPECT_EQ(balls[2]->Leader(), balls[1]);
}

TEST_F(MotionTest, AHeadThatReachesAPusherTailExplodesItAndJoinsTheBallInFront) {
  Sphere::List balls = Lay("R R U | B B", 8);
  balls[3]->speed = 2;
  balls[3]->OnHeadChanged();
  StepSeconds(0.5f);
  EXPECT_EQ(balls[2]->status, Status::Destroyed);
  EXPECT_EQ(Describe(), "R R B B");
  EXPECT_EQ(balls[3]->Leader(), balls[1]);
  EXPECT_GT(balls[0]->speed, 1.5f);
}

struct PusherBonusCase {
  const char* chain;
  int bonuses;
  const char* left;
};

TEST_F(MotionTest, APusherThatHeadsThePathOrStandsAloneBehindAnotherPaysTenThousand) {
  for (PusherBonusCase c : {PusherBonusCase{"U R R", 1, "R R"},
                            {"R | U | U", 1, "R | U"},
                            {"R U | B", 0, "R U | B"},
                            {"R | U | B", 0, "R | U | B"}}) {
    Sphere::List balls = Lay(c.chain, 10);
    probe.scores.clear();
    Step();
    EXPECT_EQ(probe.scores, std::vector<int>(static_cast<std::size_t>(c.bonuses), 10000)) << c.chain;
    EXPECT_EQ(Describe(), c.left) << c.chain;
    for (const auto& ball : Sphere::List(chain().spheres)) ball->MyDestroy();
  }
}

TEST_F(MotionTest, APusherTurnsItsWheelsWithItsSpeedAndFacesAlongThePath) {
  Sphere::List balls = Lay("R U", 5, 0);
  auto& pusher = static_cast<Pusher&>(*balls[1]);
  Step();
  EXPECT_EQ(pusher.anim1->speed, 0) << "standing still";
  balls[0]->speed = 0.5f;
  balls[0]->OnHeadChanged();
  Step();
  EXPECT_EQ(pusher.anim1->speed, 1);
  EXPECT_EQ(pusher.anim2->speed, 1);
  EXPECT_NEAR(pusher.transform().eulerAngles().z, 270, 0.01f) << "facing +x";
  auto spin = [&](const char* wheel) { return pusher.transform().Find(wheel)->localRotation().z; };
  EXPECT_LT(spin("Wheel1"), 0) << "the wheels turn forward";
  balls[0]->SetDirection(-1);
  balls[0]->OnHeadChanged();
  Step();
  Step();
  EXPECT_GT(spin("Wheel1"), 0) << "and the other way once the chain rolls back";
  EXPECT_GT(spin("Wheel2"), 0);
}

// The walk keeps where its heads were so that the next frame's meetings need no scan of the list:
// whatever changes a link or the list in between, every head must still be among those kept.
struct HeadChange {
  const char* what;
  std::function<void(eng::World&, SphereController&, Sphere::List&)> change;
};

TEST_F(MotionTest, TheHeadsAWalkKeepsHoldEveryHeadAfterAnyChange) {
  using Balls = Sphere::List;
  const HeadChange changes[] = {
      {"a ball destroyed outright",
       [](eng::World& w, SphereController&, Balls& b) { w.DestroyNow(b[2]->gameObject()); }},
      {"a ball destroyed at the frame's end",
       [](eng::World& w, SphereController&, Balls& b) { w.Destroy(b[2]->gameObject()); }},
      {"a ball exploded", [](eng::World&, SphereController&, Balls& b) { b[2]->Explode(); }},
      {"a segment cut", [](eng::World&, SphereController&, Balls& b) { b[1]->OnCut(); }},
      {"two segments joined", [](eng::World&, SphereController&, Balls& b) { b[4]->SetLeader(b[3]); }},
      {"a ball put in the list",
       [](eng::World&, SphereController& chain, Balls&) {
         Sphere& extra = SphereController::Spawn(Type::Sphere3, MatchDraws::Cannon());
         extra.Init(chain);
         chain.Insert(extra, 2);
       }},
  };
  checkInvariants = false;  // some changes break the links on purpose
  for (const HeadChange& change : changes) {
    SCOPED_TRACE(change.what);
    Sphere::List balls = Lay("R G B Y | P R G", 9, 0.5f);
    Step(2);
    ASSERT_TRUE(chain().HeadsKnown()) << "kept while nothing changes";
    change.change(world, chain(), balls);
    Step(3);  // each frame checks the kept heads before it
    EXPECT_TRUE(chain().KnownHeadsHoldEveryHead());
    Sphere::List left = chain().spheres;
    for (const auto& ball : left)
      if (ball) ball->MyDestroy();
    Step();
  }
}

// ---------------------------------------------------------------- backward and pause effects

TEST_F(MotionTest, TheBackwardEffectRollsEveryHeadBackAndEndsAtTheLevelSpeedOrStill) {
  Sphere::List balls = Lay("R R | B | G", 10, 0);
  balls[0]->speed = 3;  // faster than the level's 0.5
  balls[0]->OnHeadChanged();
  chain().BeginBackwarding();
  for (const auto& head : {balls[0], balls[2], balls[3]}) {
    EXPECT_EQ(head->speed, Sphere::BACKWARD_SPEED);
    EXPECT_EQ(head->direction, -1);
  }
  EXPECT_EQ(balls[1]->direction, -1) << "followers take their head's";
  balls[3]->EndBackwarding();  // this one already moves forward again
  balls[3]->speed = 1.5f;
  chain().EndBackwarding();
  EXPECT_EQ(balls[0]->speed, 0.5f) << "resumes at the level's speed, not the one before";
  EXPECT_EQ(balls[0]->direction, 1);
  EXPECT_EQ(balls[2]->speed, 0) << "stood still before, stays still";
  EXPECT_EQ(balls[3]->speed, 1.5f) << "heads moving forward are left alone";
}

// Nothing is left behind a head that rolls back onto the path start to meet: a reversal it carried is
// over and it is driven on like any segment at the start. The backward effect keeps it there.
TEST_F(MotionTest, AHeadRollingBackOntoThePathStartEndsItsReversalAndRollsOn) {
  Sphere::List balls = Lay("R R", 0.9f);
  GameState::BeginReversing();
  chain().DoReverse(*balls[1]);
  StepSeconds(0.5f);
  EXPECT_TRUE(GameState::IsNormal()) << "the reversal has no meeting left to end it";
  EXPECT_EQ(balls[0]->direction, 1);
  EXPECT_EQ(balls[0]->speed, 0.5f);
  EXPECT_EQ(balls[1]->direction, 1);
  StepSeconds(1);
  EXPECT_GT(Along(*balls[0]), W()[0].x + 0.5f) << "it moves on from the start";
}

TEST_F(MotionTest, UnderTheBackwardEffectAHeadWaitsAtThePathStart) {
  Sphere::List balls = Lay("R", 0.2f, 0.5f);
  GameState::BeginBackwarding();
  chain().BeginBackwarding();
  StepSeconds(1);
  EXPECT_EQ(balls[0]->pathIndex, 0);
  EXPECT_EQ(balls[0]->direction, -1);
  EXPECT_LT(eng::Distance(balls[0]->transform().position(), W()[0]), Sphere::BACKWARD_SPEED * kFrame + 1e-4f);
  chain().EndBackwarding();
  GameState::EndBackwarding();
}

// A head that has just turned round, or that passes the tail in front where the path runs back near
// itself, touches it while rolling away: the two stay apart and the reversal goes on.
TEST_F(MotionTest, AHeadRollingBackThatTouchesTheTailInFrontDoesNotJoinIt) {
  Sphere::List balls = Lay("B B | R R | G", 8);
  GameState::BeginReversing();
  chain().DoReverse(*balls[3]);
  Place(*balls[2], 8 - 2 * kDiameter + 0.05f);  // within a diameter of the blue tail
  Step();
  EXPECT_FALSE(balls[2]->Leader());
  EXPECT_EQ(balls[0]->direction, 1) << "the front segment is not turned back";
  EXPECT_TRUE(GameState::IsReversing());
  EXPECT_EQ(Describe(), "B B | R R | G");
}

// The ball between them leaves while a head already overlaps the tail in front: no trigger tells of
// a new touch, yet the two have met and must not pass through each other.
TEST_F(MotionTest, AHeadThatAlreadyOverlapsTheTailInFrontWhenTheBallBetweenLeavesJoinsIt) {
  Sphere::List balls = Lay("R | G | B", 8);
  Place(*balls[2], 8 - 0.6f * kDiameter);
  Step();
  balls[1]->MyDestroy();
  balls[2]->speed = 1;
  Step();
  EXPECT_EQ(Describe(), "R B");
  EXPECT_EQ(balls[2]->Leader(), balls[0]);
  EXPECT_GT(balls[0]->speed, 0.9f) << "the front segment takes the rear head's speed";
}

// A joining ball has no links yet; a reversal begun on it would have no head rolling back to end it.
TEST_F(MotionTest, ClosingGapsPassesOverAJoiningBall) {
  Sphere::List balls = Lay("R | G G", 6);
  Sphere& joining = SphereController::Spawn(Type::Sphere3, MatchDraws::Cannon());
  chain().Insert(joining, 1);
  Place(joining, 6 - kDiameter);
  joining.jointFollower = balls[1];
  joining.BeginJoining();
  chain().ArrangeSpheres(false);
  EXPECT_FALSE(GameState::IsReversing());
  EXPECT_EQ(joining.direction, 1);
  GameState::EndJoining();
  joining.MyDestroy();
}

TEST_F(MotionTest, AfterThePauseOnlySegmentsDrivenFromBehindMoveAgain) {
  Sphere::List balls = Lay("R R | B U | G G", 6.0f, 1);
  Place(*balls[4], 0.9f);
  Place(*balls[5], 0.4f);  // within a diameter of the start
  chain().StopAll();
  for (const auto& ball : balls) EXPECT_EQ(ball->speed, 0);
  chain().Resume();
  EXPECT_EQ(balls[0]->speed, 0) << "its tail is neither a pusher nor at the start";
  EXPECT_EQ(balls[2]->speed, 0.5f) << "ends in a pusher";
  EXPECT_EQ(balls[3]->speed, 0.5f);
  EXPECT_EQ(balls[4]->speed, 0.5f) << "its tail is at the start";
}

}  // namespace
}  // namespace Brivel::chain
