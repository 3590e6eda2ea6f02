/*
 * Checks tweens, curved paths and easing curves by stepping a world frame by frame and comparing
 * positions, values and callback frames with expected ones. A step is worth 1/60 s at time scale
 * 1, so durations become frame counts: 0.2 s is 12 steps. Tweens start through the TweenSystem,
 * advance as the world steps, and report through update and completion callbacks that write to the
 * test's own locals or journal. Tests that run several cases with frame-exact results build a new
 * World per case, so that cases cannot disturb each other. The ease tests at the end need no world
 * and call Evaluate directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

// None of these components is exactly representable in binary floating point, so comparing with ==
// passes only if a tween ends on the given value itself, not on a sum that comes close to it.
constexpr Vec3 kTarget{3.3f, -1.7f, 0.1f};

// Members initialize in declaration order: world must stay first, because ball and tweens are
// references obtained from it.
class TweenTest : public ::testing::Test {
 protected:
  World world;
  SceneObject& ball = world.CreateObject("ball");
  TweenSystem& tweens = world.tweens();
  std::vector<std::string> journal;

  // Tags each entry with the current frame, as in "first@12", so one comparison of the journal
  // checks which callbacks ran, in what order and when.
  void Note(const std::string& what) { journal.push_back(what + "@" + std::to_string(world.frameCount())); }
  // Steps until nothing of the object tweens; returns the frame of the last step.
  std::uint64_t RunOut(int limit = 600) {
    // Watches only the ball; tweens on other objects do not keep the loop going. The limit, 10 s
    // of frames by default, ends the loop for a tween that never finishes, and the returned frame
    // then fails the caller's comparison. The result is the world's total frame count, so a caller
    // starting later subtracts its own starting frame.
    for (int i = 0; i < limit && tweens.IsTweening(ball); ++i) world.Step();
    return world.frameCount();
  }
};

// ---------------------------------------------------------------- timing and end values

TEST_F(TweenTest, EndsOnTheFirstFrameWithEnoughTimeExactlyOnTheTarget) {
  struct Case {
    float time, delay, timeScale;
    Ease ease;
    std::uint64_t frame;
  };
  // The expected frame is delay plus time, divided by the time scale and rounded up to whole
  // frames: 0.21 s is 12.6 frames and ends on 13, and 0.2 s at half speed takes 24. Zero time
  // still needs one step. The eases vary because overshooting ones must end on the target too.
  for (Case c :
       {Case{0, 0, 1, Ease::Linear, 1}, Case{1.0f / 60, 0, 1, Ease::Linear, 1}, Case{0.2f, 0, 1, Ease::OutQuad, 12},
        Case{0.21f, 0, 1, Ease::InOutSine, 13}, Case{0.25f, 0, 1, Ease::OutBack, 15},
        Case{0.35f, 0, 1, Ease::InBack, 21}, Case{0.7f, 0, 1, Ease::InOutCubic, 42}, Case{1, 0, 1, Ease::OutExpo, 60},
        Case{0.3f, 0.7f, 1, Ease::Linear, 60}, Case{0.2f, 0, 0.5f, Ease::OutElastic, 24}}) {
    // A new world starts at frame 0, so its frameCount can be compared with c.frame directly.
    World fresh;
    fresh.SetTimeScale(c.timeScale);
    SceneObject& object = fresh.CreateObject("o");
    object.transform().SetPosition({1, 1, 1});
    std::vector<std::uint64_t> completions;
    Tween tween =
        fresh.tweens().MoveTo(object, kTarget, {.time = c.time, .ease = c.ease, .delay = c.delay, .onComplete = [&] {
                                                  completions.push_back(fresh.frameCount());
                                                }});
    // One frame early the tween must still be running and off the target. Cases that end on frame
    // 1 have no such earlier frame to look at.
    if (c.frame > 1) {
      fresh.Step(static_cast<int>(c.frame) - 1);
      EXPECT_TRUE(tween.IsActive()) << c.time << " s";
      EXPECT_NE(object.transform().position(), kTarget) << c.time << " s";
    }
    // Steps whatever is left up to c.frame: a single step after the block above, or the first one
    // if it was skipped.
    fresh.Step(static_cast<int>(c.frame) - static_cast<int>(fresh.frameCount()));
    EXPECT_EQ(object.transform().position(), kTarget) << c.time << " s";
    // The extra half second would reveal a second completion; the vector must still hold just the
    // one frame.
    fresh.Step(30);
    EXPECT_EQ(completions, std::vector<std::uint64_t>{c.frame}) << c.time << " s";
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValue) {
  SceneObject& parent = world.CreateObject("parent");
  // Doubling and halving a float loses no bits in this range, so a world target stored as a local
  // position under this parent comes back unchanged.
  parent.transform().SetLocalScale({2, 2, 2});  // local and world differ, and both are exact
  ball.transform().SetParent(&parent.transform(), false);
  const std::vector<Vec3> path{{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, kTarget};
  float value = 0;
  struct Case {
    const char* name;
    std::function<void(TweenSystem&)> start;
    std::function<bool()> landed;
  };
  Transform& t = ball.transform();
  // Shared by the cases; those needing other settings change a copy. 0.35 s is 21 frames, which
  // fixes the 20 + 1 steps in the loop below.
  const TweenParams params{.time = 0.35f, .ease = Ease::OutBack};
  for (const Case& c :
       std::vector<Case>{{"world move", [&](TweenSystem& s) { s.MoveTo(ball, kTarget, params); },
                          [&] { return t.position() == kTarget; }},
                         {"local move",
                          [&](TweenSystem& s) {
                            auto p = params;
                            p.local = true;
                            s.MoveTo(ball, kTarget, p);
                          },
                          [&] { return t.localPosition() == kTarget; }},
                         {"one axis",
                          [&](TweenSystem& s) {
                            auto p = params;
                            p.local = true;
                            s.MoveAxis(ball, Axis::Y, 7.7f, p);
                          },
                          [&] { return t.localPosition().y == 7.7f && t.localPosition().x == -5.5f; }},
                         {"path",
                          [&](TweenSystem& s) {  // a path clamps an overshooting ease, so it gets one that does not
                            auto p = params;
                            p.local = true;
                            p.ease = Ease::InOutSine;
                            s.MoveAlong(ball, path, p);
                          },
                          [&] { return t.localPosition() == kTarget; }},
                         {"scale", [&](TweenSystem& s) { s.ScaleTo(ball, kTarget, params); },
                          [&] { return t.localScale() == kTarget; }},
                         {"value",
                          [&](TweenSystem& s) {
                            s.ValueTo(
                                ball, 1, 0.3f, [&](float v) { value = v; }, params);
                          },
                          [&] { return value == 0.3f; }}}) {
    // Every case shares the ball, so its start is restored first. Without this, the second move
    // would begin near or at the end of the first, and the scale would carry over.
    t.SetLocalPosition({-5.5f, 0, 0});
    t.SetLocalScale({1, 1, 1});
    c.start(tweens);
    world.Step(20);
    EXPECT_FALSE(c.landed()) << c.name;
    world.Step();
    EXPECT_TRUE(c.landed()) << c.name;
    EXPECT_FALSE(tweens.IsTweening(ball)) << c.name;
  }
}

TEST_F(TweenTest, SpeedSetsTheDurationFromWhereTheObjectIsWhenTheDelayEnds) {
  // The delay lasts 30 frames and the remaining 3 units take 15, hence frame 45. Measuring the
  // distance at the call instead would give 6 units, 0.5 s and frame 60.
  tweens.MoveTo(ball, {6, 0, 0}, {.speed = 12, .delay = 0.5f});
  world.Step(10);
  ball.transform().SetPosition({3, 0, 0});  // 3 units at 12 per second: 0.25 s after the delay
  EXPECT_EQ(RunOut(), 45u);
  EXPECT_EQ(ball.transform().position(), (Vec3{6, 0, 0}));

  const std::vector<Vec3> straight{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};  // a 4-unit curve
  // Speed can also be set on the handle after the start, as long as the world has not stepped yet;
  // for a path the distance is the curve's length, so 4 units at 8 per second make 30 frames.
  tweens.MoveAlong(ball, straight, {}).SetSpeed(8);
  std::uint64_t started = world.frameCount();
  EXPECT_EQ(RunOut() - started, 30u);
}

TEST_F(TweenTest, TweensAdvanceInStartOrderFromTheFrameAfterTheirStart) {
  tweens.ValueTo(ball, 0, 1, [&](float) { Note("first"); }, {.time = 2.0f / 60});
  tweens.ValueTo(ball, 0, 1, [&](float) { Note("second"); }, {.time = 1.0f / 60});
  // Starting a tween must not call its update; the first call comes with the next step.
  EXPECT_TRUE(journal.empty());
  // The second tween ends on frame 1 and the first on frame 2, so the third step must add nothing
  // to the journal.
  world.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"first@1", "second@1", "first@2"}));
}

// ---------------------------------------------------------------- curved paths

TEST_F(TweenTest, APathTweenMadeAfterAnotherEndedFollowsOnlyItsOwnPoints) {
  // The second tween takes the ended one's record, whose path buffers it reuses.
  const std::vector<Vec3> longer{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}};
  tweens.MoveAlong(ball, longer, {}).SetSpeed(12);
  RunOut();
  const std::vector<Vec3> shorter{{0, 0, 0}, {0, 2, 0}};
  tweens.MoveAlong(ball, shorter, {}).SetSpeed(4);  // 2 units: 0.5 s
  std::uint64_t started = world.frameCount();
  // Points left over from the longer path would change both the length, and so the frame count,
  // and the final position.
  EXPECT_EQ(RunOut() - started, 30u);
  EXPECT_EQ(ball.transform().position(), shorter.back());
}

TEST_F(TweenTest, CurvedPathPassesThroughItsPointsAtAnEvenPace) {
  const std::vector<Vec3> points{{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {7, 4, 1}};
  CurvedPath curve;
  curve.Assign(points);
  // KnotFraction gives the place of a point as a fraction of the curve, in the form PointAt takes,
  // so the two must agree at each point.
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_LT(Distance(curve.PointAt(curve.KnotFraction(i)), points[i]), 1e-4f) << "point " << i;
  EXPECT_EQ(curve.PointAt(1), points.back());
  // Halfway to the second point, a polyline would lie on the midpoint of the straight segment; the
  // curve has to be clearly away from it.
  EXPECT_GT(Distance(curve.PointAt(curve.KnotFraction(1) / 2), (points[0] + points[1]) * 0.5f), 0.05f)
      << "a curve, not a polyline";
  float step = curve.length() / 100;
  // Equal fractions must cover equal distances. The chord between two samples is slightly shorter
  // than the curve between them, so 5% is allowed.
  for (int i = 0; i < 100; ++i)
    EXPECT_NEAR(Distance(curve.PointAt(i / 100.0f), curve.PointAt((i + 1) / 100.0f)), step, step * 0.05f) << i;

  // Frames rarely fall exactly on an inner point, so the smallest distance seen is kept for each.
  // At an even pace one frame covers 1/60 of the length, which bounds how far the nearest frame
  // can be.
  std::vector<float> closest(points.size(), 1e9f);
  tweens.MoveAlong(ball, points, {.time = 1});
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    for (std::size_t i = 0; i < points.size(); ++i)
      closest[i] = std::min(closest[i], Distance(ball.transform().position(), points[i]));
  }
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LT(closest[i], curve.length() / 60) << "point " << i;
  EXPECT_EQ(ball.transform().position(), points.back());
}

TEST_F(TweenTest, APathOfOnePointJumpsThereAndAnEmptyOneIsRefused) {
  const std::vector<Vec3> one{kTarget};
  bool done = false;
  tweens.MoveAlong(ball, one, {.time = 1, .onComplete = [&] { done = true; }});
  // One step is enough although the time is 1 s, since there is no distance to travel.
  world.Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(ball.transform().position(), kTarget);

  LogCapture log;
  EXPECT_FALSE(tweens.MoveAlong(ball, std::vector<Vec3>{}, {}).IsActive());
  EXPECT_TRUE(log.Contains("no points"));
}

// ---------------------------------------------------------------- clocks

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroGameTimeOnesFreeze) {
  SceneObject& dialog = world.CreateObject("dialog");
  world.SetTimeScale(0);
  tweens.MoveTo(ball, kTarget, {.time = 0.5f, .onComplete = [&] { Note("game"); }});
  tweens.ScaleTo(dialog, 0.0f, 0.25f).SetDelay(0.25f).SetRealTime().OnComplete([&] { Note("real"); });
  // The real-time tween needs 15 frames of delay and 15 of scaling, so it completes on frame 30
  // while the game clock stands still. The ball's 30 frames count only from frame 40 on, giving
  // 70.
  world.Step(40);
  EXPECT_EQ(journal, (std::vector<std::string>{"real@30"}));
  EXPECT_EQ(ball.transform().position(), (Vec3{}));
  world.SetTimeScale(1);
  world.Step(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"real@30", "game@70"}));
}

// ---------------------------------------------------------------- ending early

TEST_F(TweenTest, DroppedSilentlyWithItsObject) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; the world and both objects
    // are passed in.
    void (*drop)(World&, SceneObject& object, SceneObject& parent);
  };
  for (Case c : {Case{"destroyed now", [](World&w, SceneObject&o, SceneObject&) { w.DestroyNow(o); }},
                 Case{"destroyed at frame end", [](World&w, SceneObject&o, SceneObject&) { w.Destroy(o); }},
                 Case{"destroyed later", [](World&w, SceneObject&o, SceneObject&) { w.Destroy(o, 0.1f); }},
                 Case{"parent destroyed", [](World&w, SceneObject&, SceneObject&p) { w.Destroy(p); }},
                 Case{"tweens killed", [](World&w, SceneObject&o, SceneObject&) { w.tweens().KillTweensOf(o); }}}) {
    World fresh;
    SceneObject& parent = fresh.CreateObject("parent");
    SceneObject& object = fresh.CreateObject("o", &parent.transform());
    int completions = 0;
    // One tween on each clock, since both kinds must go with the object.
    fresh.tweens().ValueTo(object, 0, 1, [](float) {}, {.time = 0.2f, .onComplete = [&] { ++completions; }});
    fresh.tweens().MoveTo(object, kTarget, {.time = 0.2f, .realTime = true, .onComplete = [&] { ++completions; }});
    c.drop(fresh, object, parent);
    fresh.Step(30);
    EXPECT_EQ(completions, 0) << c.name;
    EXPECT_FALSE(fresh.tweens().IsTweening(object)) << c.name;
  }
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
  float value = 0;
  int completions = 0;
  Tween delayed = tweens.MoveTo(ball, kTarget, {.time = 1, .delay = 1, .onComplete = [&] { ++completions; }});
  Tween fade = tweens
                   .ValueTo(
                       ball, 0, 1, [&](float v) { value = v; }, 1)
                   .OnComplete([&] { ++completions; });
  world.Step(10);
  // Frame 10 is still inside the one-second delay, so completing must skip the rest of the delay
  // as well as the move.
  delayed.Complete();
  EXPECT_EQ(ball.transform().position(), kTarget);
  EXPECT_EQ(completions, 1);
  fade.Kill();
  float stoppedAt = value;
  EXPECT_GT(stoppedAt, 0);
  // Runs to frame 130, past the frames where either tween would have ended on its own: 60 for the
  // fade and 120 for the delayed move.
  world.Step(120);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, stoppedAt);
  delayed.Complete();  // ended tweens ignore their handles
  fade.Complete();
  EXPECT_EQ(completions, 1);

  tweens
      .ValueTo(
          ball, 0, 5, [&](float v) { value = v; }, 1)
      .OnComplete([&] { Note("value"); });
  tweens.MoveTo(ball, {}, 1).OnComplete([&] { Note("move"); });
  // With true, the tweens are completed rather than dropped: end values and callbacks arrive
  // within this call, in start order and without a step, so both entries carry frame 130.
  tweens.KillTweensOf(ball, true);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(journal, (std::vector<std::string>{"value@130", "move@130"}));
}

// ---------------------------------------------------------------- callbacks that change the tweens

TEST_F(TweenTest, AnUpdateMayKillCompleteOrDestroyItsOwnTween) {
  struct Case {
    const char* name;
    void (*act)(World&, SceneObject&, Tween&);
    int completions;
  };
  for (Case c : {Case{"kill", [](World&, SceneObject&, Tween&t) { t.Kill(); }, 0},
                 Case{"complete", [](World&, SceneObject&, Tween&t) { t.Complete(); }, 1},
                 Case{"destroy owner", [](World&w, SceneObject&o, Tween&) { w.DestroyNow(o); }, 0}}) {
    World fresh;
    SceneObject& object = fresh.CreateObject("o");
    int updates = 0, completions = 0;
    // Declared before the tween because the update captures it by reference; it is assigned before
    // the first step, and so before the first update.
    Tween self;
    self = fresh.tweens().ValueTo(object, 0, 1,
                                  [&](float v) {
                                    ++updates;
                                    // The value reaches 0.5 on the 6th of 12 frames. In the
                                    // "complete" case the end value 1 is delivered through this
                                    // same callback, which calls Complete again from inside; that
                                    // nested call must not produce another completion.
                                    if (v >= 0.5f) c.act(fresh, object, self);
                                  },
                                  {.time = 0.2f, .onComplete = [&] { ++completions; }});
    fresh.Step(30);
    EXPECT_EQ(completions, c.completions) << c.name;
    EXPECT_EQ(updates, c.completions ? 7 : 6) << c.name;  // completing hands over the end value once more
  }
}

TEST_F(TweenTest, ACompletionMayStartANewTweenOrKillALaterOne) {
  SceneObject& other = world.CreateObject("other");
  Tween victim;
  tweens.MoveTo(ball, {1, 0, 0}, {.time = 0.2f, .onComplete = [&] {
                                    Note("first");
                                    victim.Kill();  // due in this same frame, but it comes later in start order
                                    // Started during frame 12, it first advances on frame 13 and
                                    // so ends on 24.
                                    tweens.MoveTo(ball, {2, 0, 0}, 0.2f).OnComplete([&] { Note("second"); });
                                  }});
  victim = tweens.MoveTo(other, kTarget, 0.2f).OnComplete([&] { Note("victim"); });
  world.Step(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"first@12", "second@24"}));
  EXPECT_EQ(ball.transform().position(), (Vec3{2, 0, 0}));
  EXPECT_NE(other.transform().position(), kTarget);
}

TEST_F(TweenTest, LoopsRestartOrPingPongAndCompleteEveryCycle) {
  std::vector<float> restart, pingPong;
  int cycles = 0;
  tweens.ValueTo(ball, 0, 1, [&](float v) { restart.push_back(v); },
                 {.time = 0.05f, .loop = LoopType::Restart, .onComplete = [&] { ++cycles; }});
  Tween bounce =
      tweens.ValueTo(ball, 0, 1, [&](float v) { pingPong.push_back(v); }, {.time = 0.05f, .loop = LoopType::PingPong});
  // 0.05 s is 3 frames. Restart yields 1/3, 2/3, 1, 1/3 and so on, without a separate 0; PingPong
  // yields 1/3, 2/3, 1, 2/3, 1/3, 0, 1/3.
  world.Step(9);
  bounce.Kill();
  // Only the restarting tween runs on: 12 values in 4 cycles, while the killed one stays at 9.
  world.Step(3);
  EXPECT_EQ(cycles, 4);
  ASSERT_EQ(restart.size(), 12u);
  ASSERT_EQ(pingPong.size(), 9u);
  EXPECT_EQ(restart[2], 1);
  EXPECT_NEAR(restart[3], 1.0f / 3, 1e-5f);
  EXPECT_EQ(pingPong[2], 1);
  EXPECT_NEAR(pingPong[3], 2.0f / 3, 1e-5f);
  EXPECT_EQ(pingPong[5], 0);
  EXPECT_NEAR(pingPong[6], 1.0f / 3, 1e-5f);
}

// Ended tweens hand their records on to later ones: nothing of the old tween may show in the new one,
// and what the old one's callbacks held is let go when it ends, not when a record is next used.
TEST_F(TweenTest, ALaterTweenStartsFreshAfterEndedOnes) {
  auto held = std::make_shared<int>(0);
  int oldUpdates = 0, oldCompletions = 0;
  // Uses a delay, a loop and both callbacks, so that a record carrying over any of them would show
  // in the rounds below. Both callbacks copy held, which raises its use count.
  tweens.ValueTo(
      ball, 0, 1, [&, held](float) { ++oldUpdates; },
      {.time = 0.05f, .delay = 0.02f, .loop = LoopType::PingPong, .onComplete = [&, held] { ++oldCompletions; }});
  tweens.MoveAlong(ball, std::vector<Vec3>{{0, 0, 0}, {4, 4, 0}, {8, 0, 0}}, {.time = 0.05f});
  world.Step(4);
  tweens.KillTweensOf(ball);
  world.Step();
  // Read before any new tween starts, so reusing a record cannot be what released the captures;
  // only the local pointer may remain.
  EXPECT_EQ(held.use_count(), 1) << "the ended tween still holds its callbacks' captures";
  const int updatesBefore = oldUpdates, completionsBefore = oldCompletions;

  // The second round takes its turn after the first round's tweens have ended too. Position and
  // scale are reset so that each round has a real change to make.
  for (int round = 0; round < 2; ++round) {
    ball.transform().SetPosition({});
    int completions = 0;
    tweens.MoveTo(ball, kTarget, {.time = 0.1f, .onComplete = [&] { ++completions; }});
    tweens.ScaleTo(ball, {2, 2, 2}, {.time = 0.1f});
    const std::uint64_t start = world.frameCount();
    // 0.1 s is 6 frames; a leftover 0.02 s delay would make it 7.2 and end on the 8th.
    EXPECT_EQ(RunOut() - start, 6u) << "no delay left over, round " << round;
    EXPECT_EQ(ball.transform().position(), kTarget) << "a straight move, not the old path";
    EXPECT_EQ(ball.transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(completions, 1) << "one completion, no loops left over";
    ball.transform().SetLocalScale({1, 1, 1});
  }
  EXPECT_EQ(oldUpdates, updatesBefore);
  EXPECT_EQ(oldCompletions, completionsBefore);
}

// ---------------------------------------------------------------- eases

TEST(EaseTest, EndsAreExactAndFamiliesAreMirrorImages) {
  struct Family {
    Ease in, out, inOut;
  };
  for (Family f :
       {Family{Ease::InSine, Ease::OutSine, Ease::InOutSine}, Family{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        Family{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        Family{Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        Family{Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, Family{Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        Family{Ease::InCirc, Ease::OutCirc, Ease::InOutCirc}, Family{Ease::InBack, Ease::OutBack, Ease::InOutBack},
        Family{Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        Family{Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}}) {
    int name = static_cast<int>(f.in);
    for (Ease e : {f.in, f.out, f.inOut}) {
      EXPECT_EQ(Evaluate(e, 0), 0) << name;
      EXPECT_EQ(Evaluate(e, 1), 1) << name;
      float previous = 0;
      for (int i = 1; i <= 1000; ++i) {  // continuous: no jumps between close samples
        // The limit leaves room for steep curves: at the end of a quarter circle a single sample
        // step already covers about 0.045.
        float value = Evaluate(e, i / 1000.0f);
        EXPECT_LT(std::abs(value - previous), 0.05f) << name << " at " << i;
        previous = value;
      }
    }
    for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
      // An out ease is its in ease turned by 180 degrees about the middle, and an in-out ease is
      // its own such image, so values at t and 1 - t add up to 1.
      EXPECT_NEAR(Evaluate(f.out, t), 1 - Evaluate(f.in, 1 - t), 1e-5f) << name << " at " << t;
      EXPECT_NEAR(Evaluate(f.inOut, t) + Evaluate(f.inOut, 1 - t), 1, 1e-5f) << name << " at " << t;
    }
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // Worked from the usual formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and InExpo at 0.5
  // is 2^-5 = 1/32. The back eases leave the 0 to 1 range, and their two values mirror each other:
  // 1 + 0.0876975 = 1.0876975.
  for (Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::InCubic, 0.5f, 0.125f}, Case{Ease::InOutCubic, 0.25f, 0.0625f},
                 Case{Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, Case{Ease::OutSine, 0.5f, std::sqrt(0.5f)},
                 Case{Ease::InExpo, 0.5f, 1.0f / 32}, Case{Ease::OutBounce, 0.5f, 0.765625f},
                 Case{Ease::InBack, 0.5f, -0.0876975f}, Case{Ease::OutBack, 0.5f, 1.0876975f}}) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  }
  float highest = 0;
  for (int i = 0; i <= 100; ++i) highest = std::max(highest, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_NEAR(highest, 1.1f, 0.01f) << "out-back overshoots by about a tenth";
}

}  // namespace
}  // namespace eng
