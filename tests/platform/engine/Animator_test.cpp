/*
 * Drives an animator through a small dialog state machine by stepping the world, then checks state
 * names, normalized time and a journal of end events against exact frame numbers. The numbers rest
 * on 60 frames a second, so a 0.25 s state lasts 15 frames. Triggers and bools set between frames
 * take effect at the next step, while Play changes the state at once. The frame that enters a
 * state through a transition already counts toward that state's length.
 */
#include "platform/engine/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

using T = AnimatorTransition;

// A dialog's machine: Hidden -show-> Show (0.25 s) -> Open -close-> Close (0.25 s) -> Closed.
class AnimatorTest : public ::testing::Test {
 protected:
  // The order of these members matters: dialog is created from world and anim from dialog, so
  // world has to be constructed first.
  World world;
  SceneObject& dialog = world.CreateObject("dialog");
  Animator& anim = dialog.AddComponent<Animator>();
  std::vector<std::string> journal;

  void SetUp() override { anim.SetController(DialogMachine()); }

  AnimatorController DialogMachine() {
    // The returned callback outlives this call, so it holds its own copy of the text. It reaches
    // the journal and the frame count through the fixture, which means that two animators given
    // this machine write to the same journal.
    auto note = [this](std::string what) {
      return [this, what](Animator&) { journal.push_back(what + "@" + std::to_string(world.frameCount())); };
    };
    return {.states = {{.name = "Closed"},
                       {.name = "Hidden", .transitions = {T::OnTrigger("show", "Show")}},
                       {.name = "Show", .length = 0.25f, .next = "Open", .onEnd = note("shown")},
                       {.name = "Open",
                        .transitions = {T::OnTrigger("close", "Close"), T::OnBool("highlight", true, "Highlight")}},
                       {.name = "Highlight", .transitions = {T::OnBool("highlight", false, "Open")}},
                       {.name = "Close", .length = 0.25f, .onEnd = note("closed")}},
            .defaultState = "Hidden",
            .anyState = {T::OnTrigger("hide", "Hidden")}};
  }
  // Steps until the state changes; returns the frame of the change (0 if it never does).
  std::uint64_t FrameOfChange(int limit = 100) {
    // Only a change of name counts, so a state that loops to itself would go unnoticed here. Zero
    // can't be mistaken for a real frame, because the world steps before the count is read.
    std::string from = anim.currentStateName();
    for (int i = 0; i < limit; ++i) {
      world.Step();
      if (anim.currentStateName() != from) return world.frameCount();
    }
    return 0;
  }
};

TEST_F(AnimatorTest, StatesRunTheirLengthThenEndAndMoveOn) {
  EXPECT_EQ(anim.currentStateName(), "Hidden");
  world.Step(5);
  EXPECT_EQ(anim.currentStateName(), "Hidden") << "a state of length 0 stays";
  anim.SetTrigger("show");
  // Five frames have passed, and the trigger is taken on the sixth.
  EXPECT_EQ(FrameOfChange(), 6u);
  EXPECT_EQ(anim.currentStateName(), "Show");
  world.Step(7);
  // Frame 6 entered Show and advanced it once, so seven more steps make 8 of its 15 frames.
  EXPECT_NEAR(anim.normalizedTime(), 8.0f / 15, 1e-4f);
  // Frames 6 to 20 are the 15 frames of Show.
  EXPECT_EQ(FrameOfChange(), 20u);
  EXPECT_EQ(anim.currentStateName(), "Open");
  EXPECT_EQ(journal, (std::vector<std::string>{"shown@20"}));

  anim.SetTrigger("close");
  // Close is entered at frame 21 and ends at 35. The steps beyond that show that holding at the
  // end doesn't fire the event again.
  world.Step(40);
  EXPECT_EQ(anim.currentStateName(), "Close") << "without a next state it holds at its end";
  EXPECT_EQ(anim.normalizedTime(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"shown@20", "closed@35"})) << "the end event runs once";
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesItUnlessReset) {
  anim.SetTrigger("show");
  world.Step(2);
  anim.SetTrigger("close");  // during the show animation, which has no use for it
  world.Step(5);
  EXPECT_TRUE(anim.IsTriggerSet("close"));
  // Show was entered at frame 1, so it ends at frame 15. The waiting trigger isn't used in that
  // same frame: Open lasts until the next step.
  EXPECT_EQ(FrameOfChange(), 15u);  // Open
  EXPECT_EQ(FrameOfChange(), 16u);  // and straight on to Close, consuming the trigger
  EXPECT_EQ(anim.currentStateName(), "Close");
  EXPECT_FALSE(anim.IsTriggerSet("close"));

  anim.Play("Open");
  // Open would take this trigger at the next step, so staying there proves that the reset withdrew
  // it.
  anim.SetTrigger("close");
  anim.ResetTrigger("close");
  world.Step(10);
  EXPECT_EQ(anim.currentStateName(), "Open");
}

TEST_F(AnimatorTest, BooleansHoldTransitionsAndAnyStateComesFirst) {
  anim.Play("Open");
  anim.SetBool("highlight", true);
  EXPECT_TRUE(anim.GetBool("highlight"));
  // Reading a name that was never set gives false.
  EXPECT_FALSE(anim.GetBool("unknown"));
  world.Step();
  EXPECT_EQ(anim.currentStateName(), "Highlight");
  world.Step(5);
  EXPECT_EQ(anim.currentStateName(), "Highlight") << "the bool still holds, nothing leaves";
  anim.SetBool("highlight", false);
  world.Step();
  EXPECT_EQ(anim.currentStateName(), "Open");

  // Both conditions now hold in Open: its own transition leads to Highlight, the any-state one to
  // Hidden. Ending in Hidden shows which is tried first.
  anim.SetBool("highlight", true);
  anim.SetTrigger("hide");
  world.Step();
  EXPECT_EQ(anim.currentStateName(), "Hidden");
  EXPECT_FALSE(anim.IsTriggerSet("hide"));
}

// The first triggers live inside the animator, later ones apart: each keeps its own value either way.
TEST_F(AnimatorTest, EveryTriggerKeepsItsOwnValueHoweverManyAreNamed) {
  // The two names the machine uses come last, so that they land in the fourth and fifth places,
  // after three that no transition mentions.
  const std::vector<std::string> names = {"spare1", "spare2", "spare3", "close", "hide"};
  anim.Play("Open");
  for (const std::string& name : names) anim.SetTrigger(name);
  for (const std::string& name : names) EXPECT_TRUE(anim.IsTriggerSet(name)) << name;
  anim.ResetTrigger("spare3");
  EXPECT_FALSE(anim.IsTriggerSet("spare3"));
  EXPECT_TRUE(anim.IsTriggerSet("spare2"));
  EXPECT_TRUE(anim.IsTriggerSet("close"));

  world.Step();
  EXPECT_EQ(anim.currentStateName(), "Hidden");
  EXPECT_FALSE(anim.IsTriggerSet("hide")) << "the fifth trigger set is the one the any-state transition consumes";
  // Only the transition taken consumes its trigger; Hidden has no use for "close", so it stays
  // set.
  EXPECT_TRUE(anim.IsTriggerSet("close"));

  // Going inactive and back clears triggers, wherever their values are held.
  dialog.SetActive(false);
  dialog.SetActive(true);
  for (const std::string& name : names) EXPECT_FALSE(anim.IsTriggerSet(name)) << name;
}

TEST_F(AnimatorTest, SpeedScalesStateTime) {
  struct Case {
    float speed;
    // Zero stands for a state that isn't left within the 60 frames allowed.
    std::uint64_t frames;  // from entering Show to Open
  };
  // At speed 2 the 0.25 s take 7.5 frames, and the state ends on the first whole frame past that,
  // the 8th. Speeds of zero and below never bring it to its end.
  for (Case c : {Case{1, 15}, Case{2, 8}, Case{0.5f, 30}, Case{0, 0}, Case{-1, 0}}) {
    anim.Play("Show");
    anim.speed = c.speed;
    std::uint64_t start = world.frameCount();
    std::uint64_t changed = FrameOfChange(60);
    EXPECT_EQ(changed ? changed - start : 0, c.frames) << "speed " << c.speed;
  }
}

TEST_F(AnimatorTest, RealTimeModeAnimatesWhileTheGameIsPaused) {
  // A second animator on the default clock serves as the control: it plays the same state in the
  // same world, but must not move while the time scale is 0.
  SceneObject& other = world.CreateObject("other");
  Animator& scaled = other.AddComponent<Animator>();
  scaled.SetController(DialogMachine());
  anim.updateMode = AnimatorUpdateMode::UnscaledTime;
  world.SetTimeScale(0);
  anim.Play("Close");
  scaled.Play("Close");
  world.Step(15);
  // One entry is enough to show both results, since the control would have written to this journal
  // too.
  EXPECT_EQ(journal, (std::vector<std::string>{"closed@15"}));
  EXPECT_EQ(scaled.normalizedTime(), 0);
}

TEST_F(AnimatorTest, AnEndEventMayDestroyTheObjectOrJump) {
  AnimatorController machine = DialogMachine();
  // The indices follow the order of the list in DialogMachine: 5 is Close and 2 is Show.
  // Reordering the states there would attach these callbacks to the wrong ones.
  machine.states[5].onEnd = [this](Animator& a) { world.DestroyNow(a.gameObject()); };
  machine.states[2].onEnd = [](Animator& a) { a.Play("Closed"); };
  anim.SetController(std::move(machine));
  anim.Play("Show");
  world.Step(15);
  EXPECT_EQ(anim.currentStateName(), "Closed") << "the jump wins over the next state";

  // The ref is taken while the object lives, and is the only thing looked at afterwards: once
  // Close ends, dialog and anim refer to a destroyed object.
  Ref<SceneObject> ref(&dialog);
  anim.Play("Close");
  // The end comes after 15 frames; the remaining five check that the world keeps stepping without
  // the object.
  world.Step(20);
  EXPECT_FALSE(ref);
}

TEST_F(AnimatorTest, AStateNamingItselfLoopsWithItsEventEveryCycle) {
  int cycles = 0;
  anim.SetController(AnimatorController{
      .states = {{.name = "Spin", .length = 0.1f, .next = "Spin", .onEnd = [&](Animator&) { ++cycles; }}}});
  anim.speed = 1.5f;  // 9 frames give 0.225 s of animation: two full cycles and a quarter
  world.Step(9);
  EXPECT_EQ(cycles, 2);
  // What exceeds a cycle carries into the next: 0.225 s less two cycles of 0.1 s leaves 0.025 s, a
  // quarter of the length.
  EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsAndBadNamesAreLogged) {
  // Starting halfway leaves 0.125 s, or 7.5 frames, so the end event comes at frame 8.
  anim.Play("Close", 0.5f);
  EXPECT_EQ(anim.currentStateName(), "Close");
  // Close has no next state, so this runs the full 100 steps and finds no change.
  EXPECT_EQ(FrameOfChange(), 0u);
  EXPECT_EQ(journal, (std::vector<std::string>{"closed@8"}));

  LogCapture log;
  anim.Play("Nowhere");
  // A jump to an unknown state leaves the current one in place.
  EXPECT_EQ(anim.currentStateName(), "Close");
  EXPECT_TRUE(log.Contains("no state \"Nowhere\""));
  anim.SetController(AnimatorController{.states = {{.name = "A", .next = "Gone"}}, .defaultState = "Missing"});
  EXPECT_TRUE(log.Contains("\"Gone\""));
  EXPECT_TRUE(log.Contains("\"Missing\""));
  // When the default state can't be found, the machine starts in its first state.
  EXPECT_EQ(anim.currentStateName(), "A");
}

TEST_F(AnimatorTest, DeactivationResetsStateAndParameters) {
  anim.Play("Open");
  anim.SetBool("highlight", true);
  anim.SetTrigger("close");
  dialog.SetActive(false);
  // These steps pass while the object is inactive; the trigger set before them must not lead to
  // Close afterwards.
  world.Step(5);
  dialog.SetActive(true);
  EXPECT_EQ(anim.currentStateName(), "Hidden");
  EXPECT_FALSE(anim.GetBool("highlight"));
  EXPECT_FALSE(anim.IsTriggerSet("close"));
}

}  // namespace
}  // namespace eng
