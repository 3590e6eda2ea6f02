/*
 * Checks delayed tasks by stepping a world frame by frame and noting the frames on which they run.
 * Each task belongs to an owner component and waits on game time or, through the RT variant, on
 * real time. The expected frames rest on 60 steps to the second.
 */
#include "shell/Timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Brivel {
namespace {

// Does nothing itself; the timer only needs a component to tie its tasks to.
struct Owner : eng::Component {};

class TimerTest : public ::testing::Test {
 protected:
  eng::World world;
  Owner& owner = world.CreateObject("owner").AddComponent<Owner>();
  std::vector<std::uint64_t> ranAt;  // frames on which tasks ran

  Timer::Task Record() {
    return [this] { ranAt.push_back(world.frameCount()); };
  }
};

TEST_F(TimerTest, TaskRunsOnTheFirstFrameWithItsDelayPassedNeverInsideTheCall) {
  struct Case {
    float delay;
    std::uint64_t frame;
  };
  // At 60 frames a second 0.25 s is 15 frames and 1 s is 60. Zero and negative delays still wait
  // for the next frame.
  for (Case c : {Case{0, 1}, Case{-2, 1}, Case{0.25f, 15}, Case{1, 60}}) {
    ranAt.clear();
    world.Step();
    std::uint64_t start = world.frameCount();
    Timer::Schedule(&owner, c.delay, Record());
    EXPECT_TRUE(ranAt.empty()) << "delay " << c.delay;
    // Running past the longest delay also shows that no task runs twice.
    world.Step(70);
    EXPECT_EQ(ranAt, (std::vector<std::uint64_t>{start + c.frame})) << "delay " << c.delay;
  }
}

TEST_F(TimerTest, GameTimeWaitsForTheTimeScaleRealTimeDoesNot) {
  world.SetTimeScale(0);
  std::vector<const char*> order;
  Timer::Schedule(&owner, 0.5f, [&] { order.push_back("game"); });
  Timer::ScheduleRT(&owner, 0.5f, [&] { order.push_back("real"); });
  world.Step(60);
  EXPECT_EQ(order, (std::vector<const char*>{"real"}));
  world.SetTimeScale(1);
  // Game time stood still until now, so the full 0.5 s is still due: 30 frames.
  world.Step(30);
  EXPECT_EQ(order, (std::vector<const char*>{"real", "game"}));
}

TEST_F(TimerTest, OwnerGoneBeforeTheDelayTakesTheTaskWithIt) {
  Timer::Schedule(&owner, 0.1f, Record());
  Timer::ScheduleRT(&owner, 0.1f, Record());
  EXPECT_EQ(Timer::behaviour, &owner);
  world.DestroyNow(owner);
  // 0.1 s is 6 frames, so both tasks would have run by now.
  world.Step(20);
  EXPECT_TRUE(ranAt.empty());
}

TEST_F(TimerTest, SchedulingTwiceRunsTwiceAndAFailingTaskSparesTheOthers) {
  eng::LogCapture log;
  Timer::Schedule(&owner, 0.1f, [] { throw std::runtime_error("task failed"); });
  Timer::Schedule(&owner, 0.1f, Record());
  Timer::Schedule(&owner, 0.1f, Record());
  // An empty task is accepted here and reported in the log only when it falls due.
  Timer::Schedule(&owner, 0.1f, Timer::Task());
  world.Step(10);
  EXPECT_EQ(ranAt.size(), 2u);
  EXPECT_TRUE(log.Contains("task failed"));
  EXPECT_TRUE(log.Contains("the scheduled task is missing"));
}

TEST_F(TimerTest, MissingOwnerSchedulesNothing) {
  EXPECT_THROW(Timer::Schedule(nullptr, 0.1f, Record()), std::invalid_argument);
  EXPECT_THROW(Timer::ScheduleRT(nullptr, 0.1f, Record()), std::invalid_argument);
  world.Step(10);
  EXPECT_TRUE(ranAt.empty());
}

}  // namespace
}  // namespace Brivel
