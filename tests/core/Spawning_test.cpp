// The controller's set-up and its spawning routine, on levels made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Pusher.h"
#include "core/Trace.h"
#include "tests/core/ChainFixture.h"

namespace Brivel::chain {
namespace {

// The intro of every path: 0.5 s, the runner, 3 s.
constexpr float kIntro = 3.5f;

// Puts the given waves on a straight level. A second path gets its own control points at y = 3,
// which lets a test tell the two apart by position. With no waves nothing spawns by itself, so
// tests can lay their own balls.
Attacks WithWaves(std::vector<Attack> waves, int numPaths = 1, float speed = 0.5f) {
  Attacks level = StraightLevel(speed);
  level.numPaths = numPaths;
  if (numPaths == 2) level.paths.controlPoints.push_back(Line(20, 3));
  level.attacks = std::move(waves);
  return level;
}

// A wave with its balls written out, tokens separated by spaces: a digit is a colour (1 is
// Sphere1), p a pusher, h a hidden ball, and 3i2 a Sphere3 under two layers of ice. Such colours
// take no random draw, which keeps the scripted draws of a test in step.
Attack Explicit(std::string balls, float delay = 0) {
  Attack wave;
  wave.listBalls = std::move(balls);
  wave.delay = delay;
  return wave;
}

class SpawningTest : public ChainTest {
 protected:
  // Steps until path `path` holds `count` balls; the frame it happened on.
  std::uint64_t StepUntilBalls(std::size_t count, int path = 0, int maxFrames = 2000) {
    // At least count balls, not exactly, so a frame that adds several also ends the wait. When
    // maxFrames run out the failure is recorded and the test goes on, so later checks then see a
    // shorter chain.
    EXPECT_TRUE(StepUntil([&] { return chain(path).spheres.size() >= count; }, maxFrames))
        << "path " << path << " never held " << count << " balls";
    return world.frameCount();
  }
};

TEST_F(SpawningTest, SetUpLeavesOnePlayFieldAndOnePathObjectWithTwoPaths) {
  Attacks level = WithWaves({}, 2);
  level.quad = "Quad_Meadow";
  Build(level);
  EXPECT_EQ(world.FindObjectsWithTag("Quad").size(), 1u);
  EXPECT_EQ(world.FindObjectsWithTag("Paths").size(), 1u);
  EXPECT_EQ(chain(0).defaultSpeed, 0.5f);
  EXPECT_EQ(W(1).front().y, 3) << "path 1 reads the second waypoint list";
}

TEST_F(SpawningTest, TheRunnerGoesFirstAndTheFirstBallOfAnEmptyPathLeadsAtLeaderBeginSpeed) {
  Build(WithWaves({Explicit("1 2 3")}));
  StepSeconds(0.5f);
  auto runners = world.FindObjectsOfType<Trace>();
  ASSERT_EQ(runners.size(), 1u);
  EXPECT_EQ(runners[0]->controller, &chain());
  EXPECT_TRUE(chain().spheres.empty()) << "the runner is in no list";

  // The runner has already appeared after 0.5 s, yet the first ball may not come before the whole
  // intro of 3.5 s is over.
  StepUntilBalls(1);
  EXPECT_GE(world.time(), kIntro);
  Sphere& first = *chain().spheres[0];
  EXPECT_TRUE(first.IsHeader());
  EXPECT_EQ(first.type, Type::Sphere1);
  EXPECT_NEAR(first.speed, 4.0f, 0.02f) << "4 on a level with one path";
}

TEST_F(SpawningTest, TwoPathsLeadAtThreeAndPathOneWaitsItsDrawnDelay) {
  // Scripts a draw of 6 from the range 4 to 8, the delay of path 1 in seconds.
  random.Next(6, 4, 8);  // the only draw: explicit colours draw nothing
  Build(WithWaves({Explicit("1 2")}, 2));
  std::uint64_t first = StepUntilBalls(1, 0);
  EXPECT_TRUE(chain(1).spheres.empty());
  EXPECT_NEAR(chain(0).spheres[0]->speed, 3.0f, 0.02f);
  std::uint64_t second = StepUntilBalls(1, 1);
  // Both paths have the same intro, so it cancels out in the difference and only the drawn 6 s
  // remain. The two frames of tolerance allow for spawning on whole frames.
  EXPECT_NEAR(static_cast<float>(second - first) * kFrame, 6.0f, 2 * kFrame);
  EXPECT_EQ(random.draws, 1);
}

// Each following token waits for the first frame on which the last ball has left a diameter of room.
TEST_F(SpawningTest, FollowersAppearAsSoonAsTheLastBallIsOneDiameterFromTheStart) {
  Build(WithWaves({Explicit("1 2 3")}));
  StepUntilBalls(1);
  Sphere& head = *chain().spheres[0];
  float before = 0;
  // Keeps the head's distance from the frame before the follower appears. When the loop ends,
  // before is under one diameter and room is at least one, which pins the spawn to the first frame
  // with enough space.
  while (chain().spheres.size() < 2) {
    before = eng::Distance(W().front(), head.transform().position());
    Step();
  }
  float room = eng::Distance(W().front(), head.transform().position());
  EXPECT_LT(before, kDiameter);
  EXPECT_GE(room, kDiameter);
  Sphere& follower = *chain().spheres[1];
  EXPECT_EQ(follower.Leader(), &head);
  EXPECT_EQ(follower.type, Type::Sphere2);
  EXPECT_EQ(follower.speed, head.speed) << "a follower takes its leader's arguments";
  Step();
  EXPECT_NEAR(eng::Distance(follower.transform().position(), head.transform().position()), kDiameter, 1e-4f)
      << "from its next frame it keeps one diameter behind";
}

TEST_F(SpawningTest, AWaveEndsInAPusherUnlessTheLastBallIsOne) {
  Build(WithWaves({Explicit("1 2 p")}));
  StepUntilBalls(3);
  // Time for a surplus pusher to show up. The wave already ends in p, so the chain must stay at
  // three balls; a wave of just "1" gets a pusher added, as the next test counts on.
  StepSeconds(2);
  EXPECT_EQ(Describe(), "R Y U");
  ASSERT_EQ(chain().listPushers.size(), 1u);
  EXPECT_NE(dynamic_cast<Pusher*>(chain().listPushers[0].get()), nullptr);
  EXPECT_TRUE(chain().completeSpawning);
}

TEST_F(SpawningTest, LaterWavesStartWithAHeadAtSpeedTwoOnceThereIsRoom) {
  Build(WithWaves({Explicit("1"), Explicit("3")}, 1, 0));
  StepUntilBalls(3);  // red, pusher, then the second wave's first ball
  Sphere& second = *chain().spheres[2];
  EXPECT_EQ(second.type, Type::Sphere3);
  EXPECT_TRUE(second.IsHeader());
  EXPECT_NEAR(second.speed, 2.0f, 0.02f);
  // Ball 1 is the pusher that closed the first wave and so the last ball before the new head. Its
  // distance from the path start is the room the second wave waited for.
  EXPECT_GE(eng::Distance(W().front(), chain().spheres[1]->transform().position()), SphereController::SPAWN_ROOM);
}

TEST_F(SpawningTest, AnEmptyBoardStartsTheNextWaveWithoutItsDelay) {
  Build(WithWaves({Explicit("1"), Explicit("3", 100)}));
  StepUntilBalls(2);
  // Walks a copy, because MyDestroy takes each ball out of chain().spheres and would otherwise
  // change the list under the loop.
  for (const auto& ball : Sphere::List(chain().spheres)) ball->MyDestroy();
  EXPECT_TRUE(chain().spheres.empty());
  // Thirty frames are far short of the wave's delay of 100 s, so the ball can only come in time if
  // the delay is dropped.
  StepUntilBalls(1, 0, 30);
  EXPECT_EQ(chain().spheres[0]->type, Type::Sphere3);
}

TEST_F(SpawningTest, NoWaveStartsDuringTheBackwardEffectButAStartedOneGoesOn) {
  // Four balls belong to the first wave, three reds and the added pusher. A fifth can only come
  // from the second wave, which is why the counts 4 and 5 tell the two waves apart.
  Build(WithWaves({Explicit("1 1 1"), Explicit("3")}, 1, 2.0f));
  StepUntilBalls(1);
  GameState::BeginBackwarding();
  StepUntilBalls(4, 0, 200);  // the first wave and its pusher still come
  StepSeconds(3);
  EXPECT_EQ(chain().spheres.size(), 4u) << "the second wave waits";
  GameState::EndBackwarding();
  StepUntilBalls(5, 0, 90);
  EXPECT_EQ(chain().spheres.back()->type, Type::Sphere3);
}

TEST_F(SpawningTest, ThePauseEffectHoldsTheNextWaveOfAPathThatStillHasBalls) {
  Build(WithWaves({Explicit("1"), Explicit("3")}, 1, 2.0f));
  // The red and its pusher stay on the path, so this is not the empty board that starts a wave
  // early. The pause alone holds the third ball back.
  StepUntilBalls(2);
  GameState::pauseByItem = true;
  StepSeconds(4);
  EXPECT_EQ(chain().spheres.size(), 2u);
  GameState::pauseByItem = false;
  StepUntilBalls(3, 0, 90);
}

TEST_F(SpawningTest, APauseLeftOverFromTheLastMatchHoldsNoWave) {
  // Raised before Build, as a match that ended during a pause would leave it. The third ball
  // belongs to the second wave, so it can only arrive if the old flag no longer counts.
  GameState::pauseByItem = true;
  Build(WithWaves({Explicit("1"), Explicit("3")}, 1, 2.0f));
  StepUntilBalls(3, 0, 400);
}

TEST_F(SpawningTest, TokensCarryIceAndHiddenColoursFromTheColourRule) {
  // Both draws are for the h token, since 3i2 names its colour. The first, from 0 to 2, does not
  // decide the colour here; the second is the step.
  random.Next(0, 0, 2);
  random.Next(2, 1, 5);  // lastSphere 0 + 2: the hidden ball is green
  Build(WithWaves({Explicit("3i2 h")}));
  StepUntilBalls(2);
  Sphere& iced = *chain().spheres[0];
  Sphere& hidden = *chain().spheres[1];
  EXPECT_EQ(iced.iceLayer, 2);
  EXPECT_EQ(hidden.type, Type::Hidden);
  EXPECT_EQ(hidden.hiddenType, Type::Sphere3);
  ASSERT_EQ(SphereController::currentTypes.size(), 1u) << "the hidden ball counts under its colour";
  EXPECT_EQ(SphereController::currentTypes[0].type, Type::Sphere3);
  EXPECT_EQ(SphereController::currentTypes[0].number, 2);
}

// ---------------------------------------------------------------- the colour rule and the counts

struct ColourRuleCase {
  int last;
  int step;  // R(1, 5)
  // The sum of last and step modulo 5: 4 + 1 gives 0 and 2 + 3 gives 0. A step of 1 to 4 can never
  // land on last again, so this rule does not repeat a colour.
  int colour;
};

TEST_F(SpawningTest, TheColourRuleStepsOnFromTheLastColourAndSpendsAFirstDraw) {
  Build(WithWaves({}));
  for (ColourRuleCase c : {ColourRuleCase{4, 1, 0}, {0, 4, 4}, {2, 3, 0}, {3, 2, 0}}) {
    chain().lastSphere = c.last;
    // Counted from here because draws runs on over the whole test. Each call must use exactly two,
    // even though the first has no effect on these results; dropping it would shift every later
    // draw.
    int draws = random.draws;
    random.Next(1, 0, 2);
    random.Next(c.step, 1, 5);
    EXPECT_EQ(chain().GetNormalRandom(), c.colour) << c.last << " + " << c.step;
    EXPECT_EQ(chain().lastSphere, c.colour);
    EXPECT_EQ(random.draws - draws, 2);
  }
}

TEST_F(SpawningTest, ABallForTheCannonIsOfAColourOnTheBoardOnAnyPath) {
  Build(WithWaves({}, 2));
  random.Next(3, 0, 5);
  EXPECT_EQ(SphereController::Spawn(std::nullopt, MatchDraws::Cannon()).type, Type::Sphere4)
      << "an empty board: any colour";
  Lay("G", 5, 0, 1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(SphereController::Spawn(std::nullopt, MatchDraws::Cannon()).type, Type::Sphere3);
  Lay("R R R R", 5, 0, 0);
  // The range 0 to 2 stands for two colours on the board, in the order they appeared: green first,
  // then red, so 1 picks red. Weighted by balls it would span the one green and four reds. The
  // Sphere4 spawned above is not among them, as a ball made for the cannon is not on the board.
  random.Next(1, 0, 2);
  EXPECT_EQ(SphereController::Spawn(std::nullopt, MatchDraws::Cannon()).type, Type::Sphere1)
      << "a uniform pick among the colours present, not weighted by their counts";
}

TEST_F(SpawningTest, SpecialBallsComeFromTheirTemplatesWithTheirDraws) {
  Build(WithWaves({}));
  // The paint ball is the one special kind here that draws: its colour index. The kinds in the
  // loop below must leave the draw count as it was, a named colour included.
  random.Next(2, 0, 5);
  Sphere& paint = SphereController::Spawn(Type::Color, MatchDraws::Cannon());
  EXPECT_EQ(paint.type, Type::Color);
  EXPECT_EQ(paint.colorIndex, 2);
  for (Type type : {Type::MultiColor, Type::Bomb, Type::Pusher, Type::Black, Type::Sphere5}) {
    int draws = random.draws;
    EXPECT_EQ(SphereController::Spawn(type, MatchDraws::Cannon()).type, type);
    EXPECT_EQ(random.draws, draws) << static_cast<int>(type);
  }
  EXPECT_TRUE(SphereController::Spawn(Type::Pusher, MatchDraws::Cannon()).gameObject().GetComponent<Pusher>());
}

TEST_F(SpawningTest, ColourRecordsKeepTheOrderOfFirstAppearanceAndGoAtZero) {
  Build(WithWaves({}));
  SphereController::Add2ListTypes(Type::Sphere3);
  SphereController::Add2ListTypes(Type::Sphere1);
  SphereController::Add2ListTypes(Type::Sphere3);
  // Sphere5 has no record, so removing it changes nothing. Sphere1 falls from one to zero and its
  // record goes, which leaves only Sphere3 with its count of two.
  SphereController::RemoveFromListTypes(Type::Sphere5);
  SphereController::RemoveFromListTypes(Type::Sphere1);
  ASSERT_EQ(SphereController::currentTypes.size(), 1u);
  EXPECT_EQ(SphereController::currentTypes[0].type, Type::Sphere3);
  EXPECT_EQ(SphereController::currentTypes[0].number, 2);
  SphereController::currentTypes.clear();  // hand-made counts are not the board's
}

// ---------------------------------------------------------------- the path walk and the smoke

TEST_F(SpawningTest, RoomBehindAnEmptyChainIsTwoToTheThirtyFirst) {
  Build(WithWaves({}));
  // A power of two is exact in a float, so the comparison needs no tolerance.
  EXPECT_EQ(chain().DistanceToLast(), 2147483648.0f);
}

TEST_F(SpawningTest, AWalkPastAnEndOfThePathFindsNothingAndLeavesThePathIndex) {
  Build(WithWaves({}));
  int pathIndex = 7;
  Vec3 lastSegmentMiddle{19.5f, 0, 0};
  // In these cases segment k runs from x = k + 1 to x = k + 2 and the path ends at 20. Walking 0.6
  // ahead from 19.5 would reach 20.1, and 0.6 back from 1.5 would reach 0.9, before the start at
  // 1.
  EXPECT_FALSE(chain().GetPosition(lastSegmentMiddle, 18, 1, 0.6f, pathIndex));
  EXPECT_EQ(pathIndex, 7);
  EXPECT_FALSE(chain().GetPosition({1.5f, 0, 0}, 0, -1, 0.6f, pathIndex));
  EXPECT_EQ(pathIndex, 7);
  // From 5.3 in segment 4, two units back is 3.3 in segment 2 and two ahead is 7.3 in segment 6.
  auto back = chain().GetPosition({5.3f, 0, 0}, 4, -1, 2.0f, pathIndex);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 3.3f, 1e-4f);
  EXPECT_EQ(pathIndex, 2);
  auto ahead = chain().GetPosition({5.3f, 0, 0}, 4, 1, 2.0f, pathIndex);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->x, 7.3f, 1e-4f);
  EXPECT_EQ(pathIndex, 6);
}

// The walk keeps its segments measured: a path set after set-up, or dropped again, must be walked anew.
TEST_F(SpawningTest, AWalkFollowsAPathSetAfterSetUpAndTheLevelPathOnceItIsDropped) {
  Build(WithWaves({}));
  int pathIndex = 0;
  // This path runs along y while the level's runs along x, so segments kept from the old path
  // would show at once as a wrong x or y. From y = 5 in segment 2, two back is y = 3 in segment 1.
  chain().SetWaypoints({{0, 0, 0}, {0, 2, 0}, {0, 4, 0}, {0, 6, 0}});
  auto back = chain().GetPosition({0, 5, 0}, 2, -1, 2.0f, pathIndex);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 0, 1e-4f);
  EXPECT_NEAR(back->y, 3, 1e-4f);
  EXPECT_EQ(pathIndex, 1);
  auto ahead = chain().GetPosition({0, 1, 0}, 0, 1, 2.0f, pathIndex);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->x, 0, 1e-4f);
  EXPECT_NEAR(ahead->y, 3, 1e-4f);
  EXPECT_EQ(pathIndex, 1);

  // An empty list drops the controller's own path, and the walk must measure the level's path
  // again.
  chain().SetWaypoints({});
  back = chain().GetPosition({5.3f, 0, 0}, 4, -1, 2.0f, pathIndex);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, 3.3f, 1e-4f);
  EXPECT_NEAR(back->y, 0, 1e-4f);
  EXPECT_EQ(pathIndex, 2);
}

TEST_F(SpawningTest, SmokeShowsWhileTheFrontIsNearTheHoleAndStaysWhenThePathEmpties) {
  Build(WithWaves({}));
  // Counts every Effect in the world, so one left by anything else would upset the numbers below.
  auto smoke = [&] { return world.FindObjectsOfType<eng::Effect>().size(); };
  Sphere::List balls = Lay("R R", 15, 0);  // the front segment starts 4 before the end
  StepSeconds(2.1f);
  EXPECT_EQ(smoke(), 0u);
  Place(*balls[0], 17.2f);  // its segment starts 2 before the end
  StepSeconds(0.31f);
  ASSERT_EQ(smoke(), 1u);
  EXPECT_NEAR(chain().smokeHole->transform().position().z, -0.4f, 1e-5f);
  Place(*balls[0], 14);
  StepSeconds(0.31f);
  EXPECT_EQ(smoke(), 0u) << "pulled back out of reach, the smoke goes";
  Place(*balls[0], 17.2f);
  StepSeconds(0.31f);
  // The front ball is destroyed while the smoke shows. Unlike a front ball pulled back, an emptied
  // path must not take the smoke away.
  balls[0]->MyDestroy();
  balls[1]->MyDestroy();
  StepSeconds(1);
  EXPECT_EQ(smoke(), 1u);
}

}  // namespace
}  // namespace Brivel::chain
