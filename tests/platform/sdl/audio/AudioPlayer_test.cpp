/*
 * Plays sources from a World through an AudioPlayer on SDL's dummy driver, then asks SDL_mixer
 * itself what sounds. Calls such as Play, PlayOneShot and Stop on a source gather as requests in
 * world.audio(); a frame hands that log to the player, which carries the requests out and empties
 * it. The checks therefore come after a frame, and find a source's channel through channelOf.
 * SDL_mixer's channels are shared by the whole process, so a query with channel -1 counts
 * everything that plays, one-shots included.
 */
#include "platform/sdl/audio/AudioPlayer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "content/sound/Clips.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/sdl/synth/Synth.h"

namespace eng {
namespace {

// SDL reads the driver when the player opens the device, so this is set before the player is made.
struct AudioDriver {
  // The last argument overwrites a value already in the environment, so a driver set on the
  // machine does not win.
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
};

// GoogleTest builds this anew for each test, so every test starts with its own player and an empty
// world.
class AudioPlayerTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared: this must stay above the player, or the
  // device would open with whatever driver was set before.
  AudioDriver driver{"dummy"};
  sdl::AudioPlayer player{content::sound::GameClips()};
  World world;

  // Looped, so that no clip ends while a test looks at the mixer.
  AudioSource& Source(std::string clip) {
    // The object is named from the clip before the next line moves the string away.
    AudioSource& source = world.CreateObject(clip).AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = true;
    return source;
  }

  void Frame() { player.Play(world.audio()); }

  // Frames until the source's clip sounds: a music track may still be being made.
  int WaitUntilPlaying(const AudioSource& source) {
    // The deadline turns a track that never gets made into a failed test instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      Frame();
      if (player.channelOf(source) >= 0) return player.channelOf(source);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }

  // Entry i is what channel i plays, or null when it is idle. Mix_GetChunk can still return the
  // last chunk of a channel that has ended, hence the Mix_Playing check.
  static std::vector<Mix_Chunk*> ChunksOnEveryChannel() {
    std::vector<Mix_Chunk*> chunks;
    // Asking to allocate -1 channels changes nothing and returns how many there are.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
      chunks.push_back(Mix_Playing(channel) ? Mix_GetChunk(channel) : nullptr);
    return chunks;
  }
};

TEST_F(AudioPlayerTest, CarriesOutTheLoggedRequestsAndClearsTheLog) {
  ASSERT_TRUE(player.hasDevice());
  AudioSource& win = Source("Win");
  win.volume = 0.5f;
  win.Play();
  win.PlayOneShot("LogoClip");
  Frame();
  EXPECT_TRUE(world.audio().requests().empty());
  const int channel = player.channelOf(win);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  // A volume of -1 only reads the channel's setting; 0.5 of SDL_mixer's 128 is 64.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Playing(-1), 2) << "the one-shot plays beside the source's clip";
  EXPECT_NEAR(*world.audio().clipLength("Win"), *content::sound::ClipSeconds("Win"), 1e-3)
      << "the player tells the log how long its clips are";
}

TEST_F(AudioPlayerTest, OnlyALoopedClipPlaysOnPastItsEnd) {
  AudioSource& looped = Source("ButtonDefault");
  AudioSource& once = Source("ButtonDefault");
  once.loop = false;
  looped.Play();
  once.Play();
  Frame();
  // Taken before the wait. No frame runs during it, so the mixer alone ends the clip.
  const int onceChannel = player.channelOf(once);
  ASSERT_GE(onceChannel, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Mix_Playing(onceChannel) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(Mix_Playing(onceChannel)) << "a 45 ms clip played once is over";
  EXPECT_TRUE(Mix_Playing(player.channelOf(looped)));
}

TEST_F(AudioPlayerTest, AMutedSourcePlaysSilentlyAndFadesAreFollowed) {
  AudioSource& music = Source("Pause");
  music.mute = true;
  music.Play();
  Frame();
  const int channel = player.channelOf(music);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  EXPECT_EQ(Mix_Volume(channel, -1), 0);
  music.mute = false;
  music.volume = 0.25f;  // a fade step: no request is logged for it
  // The frame has to read mute and volume from the source itself, since the log holds nothing
  // about them: 0.25 of 128 gives 32.
  Frame();
  EXPECT_EQ(Mix_Volume(channel, -1), 32);
}

TEST_F(AudioPlayerTest, PlayReplacesTheSourcesClipAndStopSilencesOnlyThatSource) {
  AudioSource& first = Source("Win");
  AudioSource& second = Source("Fail");
  first.Play();
  second.Play();
  Frame();
  first.clip = "Pause";
  first.Play();
  first.PlayOneShot("LogoClip");
  Frame();
  const int firstChannel = player.channelOf(first), secondChannel = player.channelOf(second);
  ASSERT_GE(firstChannel, 0);
  // The three are Pause, Fail and LogoClip; had Win gone on, there would be four.
  EXPECT_EQ(Mix_Playing(-1), 3) << "the replaced clip stopped; the one-shot did not replace the new one";
  // A chunk carries no clip name, so its length in bytes identifies it: 1000 samples of 16 bits
  // would be 2000 bytes.
  EXPECT_EQ(Mix_GetChunk(firstChannel)->alen, content::sound::Make("Pause")->samples.size() * sizeof(std::int16_t));

  first.Stop();
  Frame();
  // Uses the channel number saved earlier, as channelOf no longer gives one for this source.
  EXPECT_FALSE(Mix_Playing(firstChannel));
  EXPECT_EQ(player.channelOf(first), -1);
  EXPECT_TRUE(Mix_Playing(secondChannel));
}

TEST_F(AudioPlayerTest, AnUnknownClipIsReportedOnceAndIgnored) {
  LogCapture log;
  AudioSource& source = Source("Win");
  source.Play();
  Frame();
  const int channel = player.channelOf(source);
  source.clip = "NoSuchClip";
  source.Play();
  source.PlayOneShot("NoSuchClip");
  Frame();
  source.Play();
  Frame();
  // Three requests named the missing clip, two in one frame and one in the next, yet one line is
  // logged.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("NoSuchClip"));
  EXPECT_EQ(player.channelOf(source), channel);
  EXPECT_TRUE(Mix_Playing(channel)) << "what the source played goes on";
}

TEST_F(AudioPlayerTest, AOneShotWithNoFreeChannelTakesTheOldestOneShotsNeverASourcesClip) {
  // Mix_Playing counts paused channels as playing, so the counts below still hold.
  player.SetPaused(true);  // held, so that no clip ends while the test counts channels
  AudioSource& looped = Source("Win");
  AudioSource& shots = Source("Shots");
  looped.Play();
  Frame();
  shots.PlayOneShot("Pause");
  Frame();
  ASSERT_EQ(Mix_Playing(-1), 2);
  std::vector<Mix_Chunk*> before = ChunksOnEveryChannel();
  // Finds the one busy channel that is not the looped source's. The search ends because exactly
  // two channels were just seen busy.
  int oldestShot = 0;
  while (!before[static_cast<std::size_t>(oldestShot)] || oldestShot == player.channelOf(looped)) ++oldestShot;

  // One shot a frame until no channel is free; with 8 channels, two already taken, that is six
  // rounds.
  while (Mix_Playing(-1) < Mix_AllocateChannels(-1)) {
    shots.PlayOneShot("Explosion");
    Frame();
  }
  before = ChunksOnEveryChannel();
  // Fail plays nowhere else in this test, so whichever channel it takes shows a different chunk.
  shots.PlayOneShot("Fail");
  Frame();
  const std::vector<Mix_Chunk*> after = ChunksOnEveryChannel();
  for (std::size_t channel = 0; channel < after.size(); ++channel) {
    if (static_cast<int>(channel) == oldestShot)
      EXPECT_NE(after[channel], before[channel]) << "the oldest one-shot gave way";
    else
      EXPECT_EQ(after[channel], before[channel]) << "channel " << channel;
  }
  EXPECT_TRUE(Mix_Playing(player.channelOf(looped)));
}

TEST_F(AudioPlayerTest, MusicAskedForBeforeItsTrackIsMadeStartsOnceItIs) {
  AudioSource& music = Source("MusicMain3");
  AudioSource& cancelled = Source("MusicMain2");
  music.Play();
  cancelled.Play();
  // Play and Stop reach the player in the same frame, the first one run by the wait below.
  cancelled.Stop();
  const int channel = WaitUntilPlaying(music);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(Mix_Playing(channel));
  EXPECT_EQ(player.channelOf(cancelled), -1) << "stopped before its track was ready: it never starts";
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioPlayerTest, PauseHoldsEverythingIncludingWhatStartsDuringIt) {
  AudioSource& before = Source("Win");
  before.Play();
  Frame();
  player.SetPaused(true);
  AudioSource& during = Source("Fail");
  during.Play();
  Frame();
  EXPECT_TRUE(Mix_Paused(player.channelOf(before)));
  EXPECT_TRUE(Mix_Paused(player.channelOf(during)));
  player.SetPaused(false);
  // With -1 this counts the paused channels, so zero means both clips were released.
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(AudioPlayerTest, ASourceThatIsGoneGoesQuiet) {
  AudioSource& source = Source("Win");
  source.Play();
  Frame();
  // Read while the source still exists; after DestroyNow only the number is used.
  const int channel = player.channelOf(source);
  world.DestroyNow(source.gameObject());
  Frame();
  EXPECT_FALSE(Mix_Playing(channel));
}

// Does without the fixture, whose player would open the dummy device.
TEST(AudioPlayerWithoutDevice, PlaysNothingSaysSoOnceAndStillEmptiesTheLog) {
  LogCapture log;
  AudioDriver driver{"no_such_driver"};
  sdl::AudioPlayer player{content::sound::GameClips()};
  // The environment outlives this test, so the working driver is put back as soon as the player
  // has tried the bad one.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(player.hasDevice());
  World world;
  AudioSource& source = world.CreateObject("music").AddComponent<AudioSource>();
  source.clip = "MusicHome";
  source.Play();
  source.PlayOneShot("Hit");
  player.SetPaused(true);
  player.Play(world.audio());
  // A second round shows that the warning is not repeated for each frame.
  player.Play(world.audio());
  EXPECT_TRUE(world.audio().requests().empty());
  EXPECT_EQ(player.channelOf(source), -1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace eng
