// Runs that explode, what an explosion does to its neighbours and the score, gaps closing by
// reversal, chain reactions, and clearing a path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Utils.h"
#include "tests/core/ChainFixture.h"

namespace Brivel::chain {
namespace {

class MatchingTest : public ChainTest {
 protected:
  void SetUp() override { Build(StraightLevel(0)); }

  // A ball settles in the chain, as at the end of a join.
  void Settle(const eng::Ref<Sphere>& ball) { chain().OnListSpheresChanged(*ball, 3); }

  void Clear() {
    for (const auto& ball : Sphere::List(chain().spheres)) ball->MyDestroy();
    StepSeconds(0.5f);
    probe.scores.clear();
  }
};

// ---------------------------------------------------------------- what explodes

struct RunCase {
  const char* chain;
  int settles;  // the index of the ball that settles
  std::vector<int> scores;
  const char* left;
};

TEST_F(MatchingTest, ARunOfThreeOrMoreExplodesForThirteenTimesKTimesKPlusOne) {
  const RunCase cases[] = {
      {"G R R R Y", 2, {156}, "G | Y"},
      {"G R R Y", 1, {}, "G R R Y"},
      {"G R R R R R Y", 1, {390}, "G | Y"},
      {"G H H H Y", 2, {}, "G H H H Y"},
      {"G K K K Y", 1, {156}, "G | Y"},
      {"G Ri1 R R R Y", 2, {260}, "G R | Y"},  // the iced ball loses its layer and stays
  };
  for (const RunCase& c : cases) {
    Sphere::List balls = Lay(c.chain, 10);
    Settle(balls[static_cast<std::size_t>(c.settles)]);
    EXPECT_EQ(probe.scores, c.scores) << c.chain;
    EXPECT_EQ(Describe(), c.left) << c.chain;
    Clear();
  }
}

TEST_F(MatchingTest, AnIcedMemberOfARunKeepsItsPlaceWithOneLayerLess) {
  Sphere::List balls = Lay("G R Ri2 R R Y", 10);
  Settle(balls[1]);
  EXPECT_EQ(probe.scores, std::vector<int>{260});
  EXPECT_EQ(balls[2]->iceLayer, 1);
  EXPECT_EQ(balls[2]->status, Status::Moving);
  EXPECT_EQ(probe.groups, std::vector<std::size_t>{4}) << "the match hears of the whole group";
}

struct NeighbourCase {
  const char* chain;
  int settles;
  Type frontType;  // the ball in front of the run afterwards
  int frontIce;
  Type backType;
  int backIce;
};

// The balls just outside a run are revealed and lose a layer, but only from a run end without ice.
TEST_F(MatchingTest, TheBallsBesideAnExplodingRunAreRevealedAndBrokenFromUnicedEnds) {
  const NeighbourCase cases[] = {
      {"HG R R R Bi1", 1, Type::Sphere3, 0, Type::Sphere4, 0},
      {"Gi2 R R R HY", 1, Type::Sphere3, 1, Type::Sphere2, 0},
      {"HG Ri1 R R Bi1", 2, Type::Hidden, 0, Type::Sphere4, 0},
      {"HG R R Ri1 HY", 1, Type::Sphere3, 0, Type::Hidden, 0},
  };
  for (const NeighbourCase& c : cases) {
    Sphere::List balls = Lay(c.chain, 10);
    Settle(balls[static_cast<std::size_t>(c.settles)]);
    EXPECT_EQ(balls.front()->type, c.frontType) << c.chain;
    EXPECT_EQ(balls.front()->iceLayer, c.frontIce) << c.chain;
    EXPECT_EQ(balls.back()->type, c.backType) << c.chain;
    EXPECT_EQ(balls.back()->iceLayer, c.backIce) << c.chain;
    Clear();
  }
}

TEST_F(MatchingTest, ARevealedBallShowsItsColourAndKeepsItsCount) {
  Sphere::List balls = Lay("HG R R R", 10);
  Settle(balls[1]);
  EXPECT_EQ(balls[0]->type, Type::Sphere3);
  EXPECT_EQ(balls[0]->GetComponent<eng::MeshRenderer>()->material, MonoUtils::instance->sphereMaterials[2]);
  ASSERT_EQ(SphereController::currentTypes.size(), 1u);
  EXPECT_EQ(SphereController::currentTypes[0].type, Type::Sphere3);
  EXPECT_EQ(SphereController::currentTypes[0].number, 1);
}

// ---------------------------------------------------------------- jokers

TEST_F(MatchingTest, APlainBallThatMakesNoRunStillSetsOffAJokersGroup) {
  Sphere::List balls = Lay("Y G G J B R", 10);
  Settle(balls[4]);
  EXPECT_EQ(probe.scores, std::vector<int>{260}) << "green, green, joker, blue";
  EXPECT_EQ(Describe(), "Y | R");
}

// The group of a joker with its leader and its leader's leader lists the joker first: both run ends
// reach the joker's leader, inside the group, so the hidden ball beyond stays hidden.
TEST_F(MatchingTest, AJokerGroupReachingBackTwoLeavesTheBallBeyondItAlone) {
  Sphere::List balls = Lay("HB Y R J", 10);
  Settle(balls[3]);
  EXPECT_EQ(probe.scores, std::vector<int>{156});
  EXPECT_EQ(balls[0]->type, Type::Hidden);
}

TEST_F(MatchingTest, AJokerWalkEndsWhenItsExplosionsShortenTheList) {
  Sphere::List balls = Lay("R J J J B", 10);
  Settle(balls[0]);
  EXPECT_EQ(probe.scores, std::vector<int>{260}) << "the last joker's group holds the other two";
  EXPECT_TRUE(chain().listMultiColors.empty());
  EXPECT_EQ(Describe(), "R");
}

// A colour ball can repaint a joker; it is then an ordinary ball and no longer tried as a joker, or
// its run would try the jokers again, itself among them, without end.
TEST_F(MatchingTest, ARepaintedJokerIsNotTriedAsAJokerAgain) {
  Sphere::List balls = Lay("Y J R", 10);
  SphereController::ChangeSphereType(*balls[1], Type::Sphere2);
  Settle(balls[2]);
  EXPECT_TRUE(probe.scores.empty());
  EXPECT_EQ(Describe(), "Y Y R");
}

// ---------------------------------------------------------------- closing gaps

TEST_F(MatchingTest, AMatchingGapStandsStillForAMomentThenTheFrontRollsBackAtSeven) {
  Sphere::List balls = Lay("Y B R R R B U", 10, 1);
  Settle(balls[3]);
  ASSERT_EQ(Describe(), "Y B | B U");
  EXPECT_EQ(balls[0]->speed, 0);
  EXPECT_EQ(chain().PendingReversals(), 1);
  EXPECT_TRUE(GameState::IsReversing());
  StepSeconds(0.28f);
  EXPECT_EQ(balls[0]->speed, 0);
  StepSeconds(0.04f);
  EXPECT_EQ(balls[0]->speed, Sphere::REVERSE_SPEED);
  EXPECT_EQ(balls[1]->direction, -1);
  StepUntil([&] { return GameState::IsNormal(); }, 60);
  EXPECT_EQ(Describe(), "Y B B U");
  EXPECT_EQ(balls[0]->direction, 1) << "the joined chain goes on with the rear's direction";
}

// Red, then the blacks brought together, then the yellows.
TEST_F(MatchingTest, AClosingGapWithEqualSidesSetsOffTheNextExplosion) {
  Sphere::List balls = Lay("G Y K R R R K K Y Y U", 10);
  Settle(balls[4]);
  StepUntil([&] { return probe.scores.size() == 3 && GameState::IsNormal(); }, 300);
  EXPECT_EQ(probe.scores, (std::vector<int>{156, 156, 156}));
  EXPECT_EQ(Describe(), "G U") << "and the gap before the pusher closes too";
}

TEST_F(MatchingTest, AGapWithDifferentSidesStaysStillUntilThePartBehindPushesIt) {
  chain().defaultSpeed = 1;
  Sphere::List balls = Lay("Y G R R R B B U", 10, 1);
  Settle(balls[3]);
  EXPECT_FALSE(GameState::IsReversing());
  StepSeconds(0.5f);
  EXPECT_EQ(balls[0]->speed, 0);
  EXPECT_EQ(balls[5]->speed, 1) << "the part ending in a pusher is never stopped here";
  StepSeconds(1.5f);
  EXPECT_EQ(Describe(), "Y G B B U");
  EXPECT_EQ(balls[0]->speed, 1);
  EXPECT_TRUE(probe.scores.size() == 1);
}

struct GapCase {
  const char* chain;
  bool reverses;
};

TEST_F(MatchingTest, AGapReversesBetweenEqualColoursAJokerOnEitherSideOrAPusherBehind) {
  const GapCase cases[] = {
      {"Y B | B", true}, {"Y J | G", true},  {"Y G | J", true},
      {"Y G | U", true}, {"Y G | B", false}, {"U | G B", false},
  };
  for (const GapCase& c : cases) {
    Lay(c.chain, 10, 1);
    chain().ArrangeSpheres(false);
    EXPECT_EQ(GameState::IsReversing(), c.reverses) << c.chain;
    EXPECT_EQ(chain().spheres[0]->direction, c.reverses ? -1 : 1) << c.chain;
    GameState::Init();
    Clear();
  }
}

TEST_F(MatchingTest, OnlyTheFrontmostMatchingGapReversesInOneArrangement) {
  Sphere::List balls = Lay("B | B Y | Y U", 10, 1);
  chain().ArrangeSpheres(false);
  EXPECT_EQ(balls[0]->direction, -1);
  EXPECT_EQ(balls[1]->direction, 1);
  EXPECT_EQ(balls[1]->speed, 1) << "the walk ends at the first matching gap";
  EXPECT_EQ(std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Reversing), 1);
  StepUntil([&] { return GameState::IsNormal(); }, 120);
}

TEST_F(MatchingTest, TheRearmostSegmentStopsOnceItHasLeftTwoDiametersOfRoom) {
  Sphere::List far = Lay("R Y", 5, 1);
  chain().ArrangeSpheres(false);
  EXPECT_EQ(far[0]->speed, 0);
  Clear();
  Sphere::List near = Lay("R Y", 1.2f, 1);  // the rear ball 0.68 from the start
  chain().ArrangeSpheres(false);
  EXPECT_EQ(near[0]->speed, 1);
}

TEST_F(MatchingTest, AReversalEndsWithoutMovingWhenItsTailIsGoneBeforeTheMomentIsOver) {
  Sphere::List balls = Lay("Y B R R R B U", 10);
  Settle(balls[3]);
  balls[1]->MyDestroy();
  StepSeconds(0.35f);
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_EQ(balls[0]->direction, 1);
  EXPECT_EQ(balls[0]->speed, 0);
}

TEST_F(MatchingTest, AReversalEndsWithoutMovingWhenTheGapClosesBeforeTheMomentIsOver) {
  Sphere::List balls = Lay("Y B R R R B U", 10, 7);
  chain().defaultSpeed = 7;
  Settle(balls[3]);
  StepSeconds(0.35f);
  EXPECT_EQ(Describe(), "Y B B U") << "pushed shut from behind";
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_EQ(balls[0]->direction, 1);
}

// After a joker's explosion during the walk over the jokers, the next joker finds the same gap
// while its closing is pending. Starting a second reversal would leave a Reversing entry behind when
// the segments meet after the moment is over: here the gap is five balls wide, 0.37 s at speed 7.
TEST_F(MatchingTest, ASecondReversalOfAGapAlreadyClosingIsNotStartedSoTheStatesSettle) {
  Sphere::List balls = Lay("H J H Y B R R J G G B U", 10);
  Settle(balls[3]);
  ASSERT_EQ(probe.scores, std::vector<int>{390}) << "the second joker's group";
  ASSERT_EQ(Describe(), "H J H Y B | B U");
  EXPECT_EQ(std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Reversing), 1);
  EXPECT_EQ(balls[0]->speed, 0) << "standing still for its moment";
  StepSeconds(0.32f);
  EXPECT_EQ(balls[0]->speed, Sphere::REVERSE_SPEED);
  EXPECT_TRUE(StepUntil([&] { return GameState::IsNormal(); }, 120));
  EXPECT_EQ(Describe(), "H J H Y B B U");
}

TEST_F(MatchingTest, AnArrangementWhileAGapRollsBackStartsNoSecondReversal) {
  Sphere::List balls = Lay("Y B | B U", 10);
  chain().ArrangeSpheres(false);
  chain().ArrangeSpheres(true);
  EXPECT_EQ(std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Reversing), 1);
  EXPECT_EQ(chain().PendingReversals(), 0);
  EXPECT_TRUE(StepUntil([&] { return GameState::IsNormal(); }, 60));
}

// ---------------------------------------------------------------- clearing the path

class PathClearTest : public MatchingTest {
 protected:
  void SetUp() override {
    MatchingTest::SetUp();
    StepSeconds(3.6f);  // the level has no waves: the path has spawned them all
    ASSERT_TRUE(chain().completeSpawning);
  }
};

std::vector<float> Xs(const std::vector<std::pair<Vec3, int>>& bonuses) {
  std::vector<float> xs;
  for (const auto& bonus : bonuses) xs.push_back(bonus.first.x);
  return xs;
}

// Waypoint k at x = k + 1: the first bonus is 2 beyond the ball, each later one 2 beyond the start of
// the segment of the one before.
TEST_F(PathClearTest, ClearingAPathPaysABonusAtTheLastBallAndEveryStepToTheHole) {
  Sphere::List balls = Lay("R R R", 9.2f + 2 * kDiameter);
  const float last = 1 + 9.2f;
  Settle(balls[1]);
  float cleared = eng::Time::time();
  EXPECT_EQ(probe.completedPaths, std::vector<int>{0});
  ASSERT_EQ(probe.completeTimes.size(), 1u);
  EXPECT_NEAR(probe.completeTimes[0], cleared + 1.3f + 0.2f * 9, 1e-4f);
  StepSeconds(0.21f);
  EXPECT_EQ(probe.bonuses.size(), 1u) << "one every 0.2 s";
  StepSeconds(2);
  std::vector<float> expected{last, last + 2, 14, 15, 16, 17, 18, 19, 20};
  std::vector<float> xs = Xs(probe.bonuses);
  ASSERT_EQ(xs.size(), expected.size());
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "bonus " << i;
  for (const auto& bonus : probe.bonuses) EXPECT_EQ(bonus.second, 1000);
}

TEST_F(PathClearTest, ALastBallFallingIntoTheHoleClearsThePathWithItsOwnBonusOnly) {
  Lay("R", 18.95f, 3);
  Step(2);
  EXPECT_EQ(probe.falls, 1);
  EXPECT_EQ(probe.completedPaths, std::vector<int>{0});
  StepSeconds(0.5f);
  EXPECT_EQ(probe.bonuses.size(), 1u);
}

TEST_F(PathClearTest, TheBonusWalkAlongASegmentOfTwoOrMoreGoesOnFromEachPoint) {
  chain().SetWaypoints({{0, 0, 0}, {1, 0, 0}, {6, 0, 0}, {7, 0, 0}});
  std::vector<Vec3> points{{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};  // what a kept list held before
  chain().BonusPoints({1.5f, 0, 0}, 1, points);
  std::vector<float> xs;
  for (Vec3 point : points) xs.push_back(point.x);
  EXPECT_EQ(xs, (std::vector<float>{1.5f, 3.5f, 5.5f}));
}

}  // namespace
}  // namespace Brivel::chain
