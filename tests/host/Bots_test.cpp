#include "host/bots/Bots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace host {
namespace {

using Type = Brivel::Sphere::Type;
using eng::Vec3;

// A still chain across the board at height y, front (nearest the hole) on the right, each ball touching
// the one in front; the cannon below it at the origin.
BoardView Chain(const std::vector<Type>& types, float y = 3) {
  BoardView board;
  board.playing = board.ready = board.motionKnown = true;
  board.loaded = Type::Sphere1;
  board.next = Type::Sphere1;
  PathView& path = board.paths.emplace_back();
  for (std::size_t i = 0; i < types.size(); ++i) {
    BallView ball;
    ball.type = types[i];
    ball.position = {2.0f - kContactDistance * static_cast<float>(i), y, 0};
    ball.distanceToStart = 5;
    ball.touchesFront = i > 0;
    path.balls.push_back(ball);
  }
  return board;
}

// The list position the fired ball takes: before the touched ball, or after it.
int InsertedAt(const ShotPlan& shot) { return shot.ahead ? shot.ball : shot.ball + 1; }

TEST(BestShot, PutsTheBallIntoTheRunItCompletes) {
  BoardView board = Chain({Type::Sphere1, Type::Sphere3, Type::Sphere2, Type::Sphere2, Type::Sphere4, Type::Sphere5});
  std::optional<ShotPlan> shot = BestShot(board, Type::Sphere2);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->run, 3);
  EXPECT_GE(shot->value, kExplodes);
  EXPECT_GE(InsertedAt(*shot), 2);  // next to a blue, touching it or its neighbour
  EXPECT_LE(InsertedAt(*shot), 4);

  std::optional<ShotPlan> none = BestShot(board, Type::Sphere1);
  ASSERT_TRUE(none);
  EXPECT_LT(none->run, 3);
}

TEST(BestShot, ValuesAGapThatClosesOnASecondRun) {
  // Two pairs of the fired colour; only the rear one sits between balls of one colour that its explosion
  // brings together, and the nearer-the-hole tie-break alone would pick the front one.
  BoardView board = Chain({Type::Sphere4, Type::Sphere2, Type::Sphere2, Type::Sphere5, Type::Sphere1, Type::Sphere1,
                           Type::Sphere2, Type::Sphere2, Type::Sphere1, Type::Sphere3});
  std::optional<ShotPlan> shot = BestShot(board, Type::Sphere2);
  ASSERT_TRUE(shot);
  EXPECT_GE(InsertedAt(*shot), 6) << "went for the run without a follow-up";
  EXPECT_LE(InsertedAt(*shot), 8) << "went for the run without a follow-up";
}

TEST(BestShot, NeverHoldsTheFingerOverTheInterfaceAndKeepsTheLineOfFire) {
  BoardView board = Chain({Type::Sphere2, Type::Sphere2, Type::Sphere3}, 4.5f);
  board.overInterface = [](Vec3 point) { return point.y > 2; };
  std::optional<ShotPlan> shot = BestShot(board, Type::Sphere2);
  ASSERT_TRUE(shot);
  EXPECT_LE(shot->aim.y, 2);
  EXPECT_GE((shot->aim - board.cannon).Length(), 1.0f);  // off the cannon
  board.overInterface = [](Vec3) { return true; };
  EXPECT_FALSE(BestShot(board, Type::Sphere2));
}

// Two runs the fired ball completes alike: the one nearer the hole is chosen, unless the finger cannot be
// held on its line, when the other is.
TEST(BestShot, FallsBackToTheNextBestShotWhenTheBestCannotBeHeld) {
  BoardView board = Chain({Type::Sphere2, Type::Sphere2, Type::Sphere3, Type::Sphere3, Type::Sphere4, Type::Sphere2,
                           Type::Sphere2, Type::Sphere5});
  std::optional<ShotPlan> best = BestShot(board, Type::Sphere2);
  ASSERT_TRUE(best);
  EXPECT_LE(InsertedAt(*best), 2);
  std::vector<ShotPlan> plans;  // the caller's buffer gives the same answers, also when used again
  board.overInterface = [](Vec3 point) { return point.x > 0; };
  for (int round = 0; round < 2; ++round) {
    std::optional<ShotPlan> other = BestShot(board, Type::Sphere2, plans);
    ASSERT_TRUE(other) << "round " << round;
    EXPECT_EQ(other->run, 3);
    EXPECT_GE(InsertedAt(*other), 5) << "round " << round;
    EXPECT_LE(other->aim.x, 0) << "round " << round;
  }
}

TEST(BestShot, SkipsBallsAFiredBallWouldMeetAtThePathStart) {
  BoardView board = Chain({Type::Sphere2, Type::Sphere2});
  for (BallView& ball : board.paths[0].balls) ball.distanceToStart = 0.3f;
  EXPECT_FALSE(BestShot(board, Type::Sphere2));
}

// Runs the bot for a few frames on the same board and returns its inputs.
std::vector<InputEvent> Play(Bot& bot, const BoardView& board, int frames) {
  std::vector<InputEvent> out;
  for (int frame = 1; frame <= frames; ++frame) bot.Act(board, static_cast<std::uint64_t>(frame), out);
  return out;
}

TEST(GreedyBot, SwapsWithAPressOnTheCannonWhenOnlyTheNextBallExplodes) {
  BoardView board = Chain({Type::Sphere3, Type::Sphere2, Type::Sphere2, Type::Sphere4});
  board.loaded = Type::Sphere5;
  board.next = Type::Sphere2;
  GreedyBot bot;
  std::vector<InputEvent> out = Play(bot, board, 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, InputEvent::Kind::Down);
  EXPECT_EQ(Vec3(out[0].x, out[0].y, 0), board.cannon);
  EXPECT_EQ(out[1].kind, InputEvent::Kind::Up);
}

TEST(GreedyBot, SendsABallThatWouldMakeNoPairOffTheBoard) {
  BoardView board = Chain({Type::Sphere3, Type::Sphere4, Type::Sphere3});
  board.loaded = board.next = Type::Sphere5;
  GreedyBot bot;
  std::vector<InputEvent> out = Play(bot, board, 1);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, InputEvent::Kind::Down);
  Vec3 direction = (Vec3{out[0].x, out[0].y, 0} - board.cannon).Normalized();
  for (const BallView& ball : board.paths[0].balls) {
    Vec3 to = ball.position - board.cannon;
    float along = eng::Dot(to, direction);
    EXPECT_TRUE(along < 0 || to.SqrLength() - along * along >= kContactDistance * kContactDistance);
  }
}

TEST(Bots, HoldNothingWhileTheCannonIsNotReady) {
  BoardView board = Chain({Type::Sphere1, Type::Sphere1});
  board.ready = false;
  GreedyBot greedy;
  RandomBot random(5);
  EXPECT_TRUE(Play(greedy, board, 5).empty());
  EXPECT_TRUE(Play(random, board, 5).empty());
}

}  // namespace
}  // namespace host
