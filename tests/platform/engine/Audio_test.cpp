/*
 * Checks an audio source through the requests it leaves with the world's audio, so no sound has to
 * be heard. Requests keep the settings of the moment they were made, and whether a source is
 * playing follows from its last start, its clip's length and the unscaled clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace eng {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  World world;
  AudioSource& source = world.CreateObject("sound").AddComponent<AudioSource>();

  // Turns the requests into short lines of kind, clip, volume in percent and flags. The cast cuts
  // off fractions, so tests should use volumes that come out as whole percents.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (const AudioRequest& r : world.audio().requests()) {
      const char* kind = r.kind == AudioRequest::Kind::Play   ? "play"
                         : r.kind == AudioRequest::Kind::Stop ? "stop"
                                                              : "shot";
      lines.push_back(std::string(kind) + " " + r.clip + " " + std::to_string(static_cast<int>(r.volume * 100)) +
                      (r.loop ? " loop" : "") + (r.muted ? " muted" : ""));
    }
    return lines;
  }
};

TEST_F(AudioTest, EveryRequestIsLoggedWithWhatTheSourceWasSetTo) {
  source.clip = "Home";
  source.loop = true;
  source.Play();
  source.volume = 0.5f;
  // The one-shot's scale multiplies the source's volume: 0.5 times 0.5 is logged as 25. It doesn't
  // take on the source's loop setting.
  source.PlayOneShot("Shoot", 0.5f);
  source.mute = true;
  source.PlayOneShot("Button");
  source.Stop();
  EXPECT_EQ(Log(), (std::vector<std::string>{"play Home 100 loop", "shot Shoot 25", "shot Button 50 muted",
                                             "stop Home 50 muted"}));
  EXPECT_EQ(world.audio().PlayCount("Shoot"), 1);
  // One-shots count as played but a stop doesn't, so the last one is still "Button".
  EXPECT_EQ(world.audio().lastPlayed()->clip, "Button");
  EXPECT_EQ(world.audio().lastPlayed()->source, &source);
}

TEST_F(AudioTest, IsPlayingUntilStoppedOrPastTheClipLengthInRealTime) {
  world.audio().SetClipLength("Win", 0.5f);
  source.clip = "Win";
  source.Play();
  world.SetTimeScale(0);
  // The clip's 0.5 s are 30 frames: it still sounds after 29 and is over after one more.
  world.Step(29);
  EXPECT_TRUE(source.isPlaying());
  world.Step();
  EXPECT_FALSE(source.isPlaying()) << "sound runs on the real clock, not the frozen game clock";

  source.loop = true;
  source.Play();
  // Far beyond the clip's length, yet a loop has no end.
  world.Step(100);
  EXPECT_TRUE(source.isPlaying());
  source.clip = "Unmeasured";
  source.loop = false;
  source.Play();
  world.Step(100);
  EXPECT_TRUE(source.isPlaying()) << "a clip of unknown length plays until stopped";
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // Deactivating the object does more than change the flag: it leaves a stop request as well.
  EXPECT_EQ(world.audio().requests().back().kind, AudioRequest::Kind::Stop);
}

TEST_F(AudioTest, PlayOnAwakeStartsWheneverTheSourceIsEnabled) {
  SceneObject& holder = world.CreateObject("music");
  // The object is inactive before the source is added, which leaves time to set the clip and the
  // flag before the source is first enabled.
  holder.SetActive(false);
  AudioSource& music = holder.AddComponent<AudioSource>();
  music.clip = "Main1";
  music.playOnAwake = true;
  EXPECT_TRUE(world.audio().requests().empty());
  holder.SetActive(true);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(world.audio().PlayCount("Main1"), 1);
}

}  // namespace
}  // namespace eng
