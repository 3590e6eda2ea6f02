/*
 * Checks that an effect's playing time runs on the world's game clock, and that a packed hex
 * colour splits into float channels with full alpha.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace eng {
namespace {

TEST(Effect, PlaysForItsDurationOfGameTimeAndRestartsWhenReenabled) {
  World world;
  SceneObject& burst = world.CreateObject("burst");
  Effect& effect = burst.AddComponent<Effect>();
  effect.duration = 0.5f;
  EXPECT_TRUE(effect.isPlaying()) << "plays on awake by default";
  world.Step(10);
  world.SetTimeScale(0);
  world.Step(100);
  EXPECT_TRUE(effect.isPlaying()) << "a frozen game clock holds the effect";
  world.SetTimeScale(1);
  // 10 + 20 unfrozen frames of 1/60 s make up the 0.5 s duration; the 100 frozen ones must not
  // count.
  world.Step(20);
  EXPECT_FALSE(effect.isPlaying());
  burst.SetActive(false);
  burst.SetActive(true);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(effect.playCount(), 2);
  effect.loop = true;
  // 100 frames are about 1.67 s, over three durations, so only looping can keep it playing.
  world.Step(100);
  EXPECT_TRUE(effect.isPlaying());
  effect.Stop();
  EXPECT_FALSE(effect.isPlaying());
}

TEST(Color, HexLiteralsReadAsTheArtGuideWritesThem) {
  Color red = Color::Rgb(0xE8453C);
  EXPECT_FLOAT_EQ(red.r, 0xE8 / 255.0f);
  EXPECT_FLOAT_EQ(red.g, 0x45 / 255.0f);
  EXPECT_FLOAT_EQ(red.b, 0x3C / 255.0f);
  EXPECT_FLOAT_EQ(red.a, 1);
}

}  // namespace
}  // namespace eng
