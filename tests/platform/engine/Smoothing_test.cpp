/*
 * Checks SmoothDamp, which moves a point toward a target along a critically damped curve. The
 * velocity is passed by reference and updated by each call, so a caller has to hand the same
 * variable back every frame. The tests cover overshoot, independence from frame rate, that carried
 * velocity and the speed limit.
 */
#include "platform/engine/Smoothing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

constexpr float kStep = 1.0f / 60;

// Runs the smoothing for a span of time at a frame rate, keeping the velocity as callers do.
Vec3 Smooth(Vec3 from, Vec3 to, float smoothTime, float seconds, int fps, Vec3& velocity) {
  Vec3 position = from;
  // Rounded, not truncated, so that a product a hair under a whole number does not lose a frame.
  int frames = static_cast<int>(std::lround(seconds * fps));
  for (int i = 0; i < frames; ++i) position = SmoothDamp(position, to, velocity, smoothTime, 1.0f / fps);
  return position;
}

TEST(SmoothDampTest, ConvergesWithoutPassingTheTarget) {
  struct Case {
    Vec3 from, to, velocity;
    float smoothTime;
  };
  for (Case c : {Case{{0, 0, 0}, {1, 0, 0}, {}, 0.06f}, Case{{3, -2, 1}, {-1, 4, 0}, {}, 0.3f},
                 Case{{0, 0, 0}, {1, 1, 0}, {50, 50, 0}, 0.06f},   // rushing in: must stop on the target
                 Case{{0, 0, 0}, {1, 0, 0}, {-5, 0, 0}, 0.1f}}) {  // moving away at first
    Vec3 position = c.from, velocity = c.velocity;
    Vec3 heading = c.to - c.from;
    float distance = Distance(c.from, c.to);
    for (int i = 0; i < 120; ++i) {
      position = SmoothDamp(position, c.to, velocity, c.smoothTime, kStep);
      // The dot product turns negative once the remaining offset points against the original
      // heading.
      EXPECT_GE(Dot(c.to - position, heading), 0) << "passed the target at frame " << i;
      float now = Distance(position, c.to);
      // Only a start from rest must close in on every frame; the case moving away first gains
      // distance.
      if (c.velocity == Vec3{}) {
        EXPECT_LE(now, distance) << "frame " << i;
      }
      distance = now;
    }
    EXPECT_LT(distance, 1e-3f * Distance(c.from, c.to) + 1e-6f);
  }
}

TEST(SmoothDampTest, FollowsTheCriticallyDampedCurveAtAnyFrameRate) {
  const float smoothTime = 0.3f, omega = 2 / smoothTime;
  for (float t : {0.1f, 0.2f, 0.5f, 1.0f}) {
    // At 0.1 s, omega * t is 0.667, leaving 10 * 1.667 * 0.513, about 8.56. With the target at the
    // origin, end.x is that distance.
    float expected = 10 * (1 + omega * t) * std::exp(-omega * t);  // distance left from 10
    for (int fps : {30, 60, 120, 240}) {
      Vec3 velocity;
      Vec3 end = Smooth({10, 0, 0}, {}, smoothTime, t, fps, velocity);
      EXPECT_NEAR(end.x, expected, 0.03f) << t << " s at " << fps << " fps";
    }
  }
}

TEST(SmoothDampTest, TheVelocityIsTheStateCallersKeep) {
  Vec3 velocity;
  Vec3 first = SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.06f, kStep);
  EXPECT_GT(velocity.x, 0);
  EXPECT_EQ(velocity.y, 0);

  Vec3 kept = velocity, dropped;
  Vec3 withKept = SmoothDamp(first, {1, 0, 0}, kept, 0.06f, kStep);
  // Same position and target as above, so only the zeroed velocity can make the difference.
  Vec3 withDropped = SmoothDamp(first, {1, 0, 0}, dropped, 0.06f, kStep);
  EXPECT_GT(withKept.x, withDropped.x) << "a kept velocity carries the motion on";

  Vec3 still = velocity;
  EXPECT_EQ(SmoothDamp(first, {1, 0, 0}, still, 0.06f, 0), first) << "no time, no motion";
  EXPECT_EQ(still, velocity);
}

TEST(SmoothDampTest, MaxSpeedLimitsHowFastItFollows) {
  Vec3 velocity;
  Vec3 position{};
  for (int i = 0; i < 60; ++i) {
    Vec3 next = SmoothDamp(position, {100, 0, 0}, velocity, 0.3f, kStep, 5);
    EXPECT_LE(Distance(next, position), 5 * kStep * 1.001f) << "frame " << i;
    position = next;
  }
  // A full second at the limit would cover 5, so 3.5 leaves room for getting up to speed.
  EXPECT_GT(position.x, 3.5f) << "and close to that speed once under way";
}

}  // namespace
}  // namespace eng
