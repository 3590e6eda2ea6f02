/*
 * Runs coroutines on a component and checks which frame each of their steps lands on. Routine
 * bodies call Note, which stamps its entry with the world's frame count, so one comparison of the
 * journal checks both order and timing. A routine passes a wait only while world.Step runs. Tests
 * that loop over cases build a fresh world each time, so frames count from 0 again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

struct Owner : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  // Must stay above owner: members are initialized in declaration order, and owner's initializer
  // creates its object in this world.
  World world;
  Owner& owner = world.CreateObject("owner").AddComponent<Owner>();
  std::vector<std::string> journal;

  // The frame (counted from 1) on which each step of a routine ran.
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(world.frameCount())); }
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWait) {
  // The lambda is kept in a named local because a coroutine reaches its captures through the
  // closure, which must outlive every resumption.
  auto routine = [this]() -> Routine {
    Note("begin");
    co_await NextFrame();
    Note("after next frame");
  };
  owner.StartRoutine(routine());
  EXPECT_EQ(journal, (std::vector<std::string>{"begin@0"}));
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"begin@0", "after next frame@1"}));
}

TEST_F(RoutineTest, GameSecondsFreezeAtTimeScaleZeroRealSecondsDoNot) {
  auto game = [this]() -> Routine {
    co_await WaitSeconds(0.5f);
    Note("game");
  };
  auto real = [this]() -> Routine {
    co_await WaitRealSeconds(0.5f);
    Note("real");
  };
  world.SetTimeScale(0);
  owner.StartRoutine(game());
  owner.StartRoutine(real());
  world.Step(40);
  EXPECT_EQ(journal, (std::vector<std::string>{"real@30"}));
  world.SetTimeScale(1);
  world.Step(30);
  // The 40 frozen frames add nothing to the game wait, so its 30 frames start counting after them:
  // 40 + 30 = 70.
  EXPECT_EQ(journal, (std::vector<std::string>{"real@30", "game@70"}));
}

TEST_F(RoutineTest, WaitSecondsEndsOnTheFirstFrameWithEnoughTime) {
  struct Case {
    float seconds;
    std::uint64_t frame;
  };
  // Zero and negative waits still give up one frame. 0.51 s is 30.6 frames, so it ends on frame
  // 31.
  for (Case c : {Case{0, 1}, Case{-1, 1}, Case{1.0f / 60, 1}, Case{0.5f, 30}, Case{0.51f, 31}}) {
    World fresh;
    auto& o = fresh.CreateObject("o").AddComponent<Owner>();
    std::uint64_t ranAt = 0;
    auto routine = [&]() -> Routine {
      co_await WaitSeconds(c.seconds);
      ranAt = fresh.frameCount();
    };
    o.StartRoutine(routine());
    fresh.Step(40);
    EXPECT_EQ(ranAt, c.frame) << c.seconds << " s";
  }
}

TEST_F(RoutineTest, WaitUntilAndWhileAndNestedRoutines) {
  bool open = false;
  auto inner = [this]() -> Routine {
    Note("inner");
    co_await NextFrame();
    Note("inner done");
  };
  auto outer = [&, this]() -> Routine {
    co_await WaitUntil([&] { return open; });
    Note("open");
    // The inner routine starts within the same frame, and the outer one resumes on the very frame
    // the inner one ends, with no frame lost either way.
    co_await inner();
    Note("outer after inner");
    co_await WaitWhile([&] { return open; });
    Note("closed");
  };
  owner.StartRoutine(outer());
  world.Step(2);
  EXPECT_TRUE(journal.empty());
  open = true;
  world.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"open@3", "inner@3", "inner done@4", "outer after inner@4"}));
  open = false;
  // Frames 1 to 5 have passed, with the condition still holding on frame 5, so the wait can end on
  // frame 6 at the earliest.
  world.Step();
  EXPECT_EQ(journal.back(), "closed@6");
}

TEST_F(RoutineTest, DroppedWithItsOwnerOrWhenTheObjectIsDeactivated) {
  struct Case {
    const char* name;
    void (*drop)(World&, Owner&);
  };
  for (Case c : {Case{"destroyed", [](World&w, Owner&o) { w.DestroyNow(o); }},
                 Case{"object destroyed", [](World&w, Owner&o) { w.Destroy(o.gameObject()); }},
                 Case{"deactivated", [](World&, Owner&o) { o.gameObject().SetActive(false); }},
                 Case{"stopped", [](World&, Owner&o) { o.StopAllRoutines(); }}}) {
    World fresh;
    auto& o = fresh.CreateObject("o").AddComponent<Owner>();
    bool ran = false;
    auto routine = [&]() -> Routine {
      co_await WaitSeconds(0.1f);
      ran = true;
    };
    o.StartRoutine(routine());
    c.drop(fresh, o);
    // The wait would end on frame 6, so 20 frames are enough to expose a routine that was not
    // dropped.
    fresh.Step(20);
    EXPECT_FALSE(ran) << c.name;
  }
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnOwnerEndsCleanly) {
  auto routine = [this]() -> Routine {
    co_await NextFrame();
    // The running body has to survive until its next suspension, after which nothing resumes it.
    // Code from here on may use the fixture but not owner, whose reference now dangles.
    world.DestroyNow(owner);
    Note("still running after destroy");
    co_await NextFrame();
    Note("never");
  };
  owner.StartRoutine(routine());
  world.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"still running after destroy@1"}));
}

TEST_F(RoutineTest, AnErrorEndsThatRoutineOnlyAndIsLogged) {
  LogCapture log;
  auto failing = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  auto healthy = [this]() -> Routine {
    co_await NextFrame();
    co_await NextFrame();
    Note("healthy");
  };
  // Started first, so its throw on frame 1 comes while the healthy routine still has a wait left
  // to finish.
  owner.StartRoutine(failing());
  owner.StartRoutine(healthy());
  world.Step(2);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(journal, (std::vector<std::string>{"healthy@2"}));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  LogCapture log;
  owner.gameObject().SetActive(false);
  auto routine = [this]() -> Routine {
    Note("ran");
    co_return;
  };
  // A refused start returns 0 and does not run even the part before the first wait.
  EXPECT_EQ(owner.StartRoutine(routine()), 0u);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(RoutineTest, TimedAndRepeatingCallsRunInGameTime) {
  owner.Invoke([this] { Note("once"); }, 0.25f);
  owner.InvokeRepeating([this] { Note("tick"); }, 0.5f, 0.5f);
  world.Step(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"once@15", "tick@30", "tick@60"}));
  // Only the repeating call is still pending here; the single one was used up on frame 15.
  EXPECT_TRUE(owner.IsInvoking());
  owner.CancelInvoke();
  world.Step(60);
  EXPECT_EQ(journal.size(), 3u);
  EXPECT_FALSE(owner.IsInvoking());
}

}  // namespace
}  // namespace eng
