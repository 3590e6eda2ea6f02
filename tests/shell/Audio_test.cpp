// Music fades and switches, the sound player's outputs and switch, the toggle buttons, and the
// vibration switch's two defaults.
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/scenes/GameContent.h"
#include "host/Installation.h"
#include "platform/engine/Log.h"
#include "platform/services/Vibrator.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Buttons.h"
#include "shell/Music.h"
#include "shell/PauseDialog.h"
#include "shell/Sound.h"
#include "shell/Vibration.h"
#include "tests/match/GameSceneFixture.h"
#include "tests/shell/ShellFixture.h"

namespace Brivel {
namespace {

using Type = Music::Type;

class AudioTest : public fixture::ShellGameTest {
 public:
  void SetUp() override {
    driver.LoadScene(content::kHomeScene);
    driver.Step();
  }
  Music& music() { return *Music::instance; }
  eng::AudioSource& source() { return *music().audioSource; }
  int Plays(const char* clip) { return world().audio().PlayCount(clip); }
};

// The home scene asks for its track on its first frame; it starts after the fade of the silent source.
TEST_F(AudioTest, ATrackChangeFadesOutInFiveStepsThenStartsTheTrack) {
  EXPECT_EQ(music().currentType, Type::None);
  driver.StepSeconds(0.45f);
  EXPECT_EQ(music().currentType, Type::None);
  EXPECT_LT(source().volume, 0.3f);
  driver.StepSeconds(0.1f);
  EXPECT_EQ(music().currentType, Type::Home);
  EXPECT_EQ(source().clip, "MusicHome");
  EXPECT_TRUE(source().isPlaying());
  EXPECT_FLOAT_EQ(source().volume, 1);
}

struct RequestCase {
  const char* name;
  Type request;
  bool stopFirst;
  int homePlays;  // after the request has settled
  Type current;
};

TEST_F(AudioTest, RequestsForNoneOrThePlayingTrackChangeNothing) {
  driver.StepSeconds(1);
  const RequestCase cases[] = {
      {"none keeps the track", Type::None, false, 1, Type::Home},
      {"the playing track again", Type::Home, false, 1, Type::Home},
      {"the track after it stopped", Type::Home, true, 2, Type::Home},
      {"another track", Type::Main2, false, 1, Type::Main2},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    world().audio().Clear();
    music().PlayTrack(Type::Home);
    driver.StepSeconds(1);
    world().audio().Clear();
    if (c.stopFirst) music().Stop();
    music().PlayTrack(c.request);
    driver.StepSeconds(1);
    EXPECT_EQ(Plays("MusicHome"), c.homePlays - 1);
    EXPECT_EQ(music().currentType, c.current);
  }
}

TEST_F(AudioTest, TheSwitchStopsAtOnceAndRestartsTheCurrentTrackAfterTheFade) {
  driver.StepSeconds(1);
  Music::SetEnabled(false, true);
  EXPECT_FALSE(source().isPlaying());
  // Asked for while off: the fade runs but the older type stays.
  music().PlayTrack(Type::Main1);
  driver.StepSeconds(1);
  EXPECT_EQ(music().currentType, Type::Home);
  EXPECT_FALSE(source().isPlaying());
  Music::SetEnabled(true, true);
  driver.StepSeconds(0.3f);
  EXPECT_FALSE(source().isPlaying());
  driver.StepSeconds(0.3f);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(source().clip, "MusicHome");
}

TEST_F(AudioTest, TheFadeWaitsInGameTimeSoAPausedGameStartsNoTrack) {
  driver.StepSeconds(1);
  music().PlayTrack(Type::Main3);
  eng::Time::SetTimeScale(0);
  driver.StepSeconds(2);
  EXPECT_EQ(music().currentType, Type::Home);
  eng::Time::SetTimeScale(1);
  driver.StepSeconds(0.6f);
  EXPECT_EQ(music().currentType, Type::Main3);
}

TEST_F(AudioTest, OfTwoChangesDuringOneFadeTheOneFinishingLastDecides) {
  driver.StepSeconds(1);
  music().PlayTrack(Type::Main1);
  driver.StepSeconds(0.2f);
  music().PlayTrack(Type::Main3);
  // The later change finds the volume low and ends first, setting it back to 1; the earlier one then
  // fades that out again and has the last word.
  driver.StepSeconds(0.15f);
  EXPECT_EQ(music().currentType, Type::Main3);
  driver.StepSeconds(1);
  EXPECT_EQ(music().currentType, Type::Main1);
  EXPECT_EQ(source().clip, "MusicMain1");
}

TEST_F(AudioTest, ATrackWithoutAClipIsRefused) {
  music().musicClips.resize(2);
  EXPECT_THROW(music().PlayTrack(Type::Main3), std::out_of_range);
}

TEST_F(AudioTest, SoundPlaysClipsAndSourcesAndMutesBothOutputsWhenOff) {
  Sound& sound = *Sound::instance;
  Sound::Play("Coin");
  EXPECT_EQ(Plays("Coin"), 1);
  eng::AudioSource& other = world().CreateObject("Jingle").AddComponent<eng::AudioSource>();
  other.clip = "Jingle";
  Sound::Play(other);
  EXPECT_EQ(Plays("Jingle"), 1);
  Sound::SetEnabled(false);
  EXPECT_TRUE(sound.audioSource->mute);
  EXPECT_TRUE(sound.loopAudioSource->mute);
  Sound::Play(other);  // a source is not played while sound is off
  EXPECT_EQ(Plays("Jingle"), 1);
  Sound::Play(Sound::Others::Match, 0.5f);  // an effect plays, silently
  EXPECT_TRUE(world().audio().lastPlayed()->muted);
  Sound::SetEnabled(true);
  EXPECT_FALSE(sound.audioSource->mute);
}

// The settings dialog's two toggle buttons show and flip their switches.
TEST_F(AudioTest, ToggleButtonsShowTheirSwitchAndFlipIt) {
  Sound::SetEnabled(false);
  Click("Settings");
  driver.StepSeconds(0.5f);
  auto* musicToggle = world().FindObjectOfType<ButtonMusicToggle>();
  auto* soundToggle = world().FindObjectOfType<ButtonSoundToggle>();
  ASSERT_TRUE(musicToggle && soundToggle);
  EXPECT_TRUE(musicToggle->isOn);
  EXPECT_FALSE(soundToggle->isOn);
  EXPECT_EQ(soundToggle->GetComponent<eng::UiImage>()->sprite, "ToggleOff");
  Click("Music");
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_FALSE(source().isPlaying());  // applied at once
  EXPECT_EQ(musicToggle->GetComponent<eng::UiImage>()->sprite, "ToggleOff");
  Click("Sound");
  EXPECT_TRUE(Sound::IsEnabled());
  EXPECT_FALSE(Sound::instance->audioSource->mute);
}

class VibrationTest : public fixture::GameSceneTest {};

// The pause dialog's toggle reads "VIBRO" with default 1, ball removal with default 0.
TEST_F(VibrationTest, BallRemovalVibratesOnlyOnceTheSwitchIsStoredOn) {
  eng::LoggingVibrator vibrator;
  host::Installation phone({.vibrator = &vibrator});
  StartMatch(1);
  dialogs().ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  auto* pause = dynamic_cast<PauseDialog*>(dialogs().current.get());
  driver.Step();
  EXPECT_TRUE(pause->vibro->isOn());
  eng::LogCapture log;
  MakeBall(Sphere::Type::Sphere1).MyDestroy();
  EXPECT_FALSE(log.Contains("VIBRATION"));
  EXPECT_TRUE(vibrator.Requests().empty());
  pause->ContinueClick();  // stores the switch as shown
  EXPECT_EQ(store.GetInt("VIBRO", 0), 1);
  MakeBall(Sphere::Type::Sphere2).MyDestroy();
  EXPECT_TRUE(log.Contains("VIBRATION"));
  EXPECT_EQ(vibrator.Requests().size(), 1u);
}

TEST(Vibration, TheWrapperHandsLengthsToTheVibratorAndLogsTheRest) {
  eng::LoggingVibrator vibrator;
  host::Installation phone({.vibrator = &vibrator});
  eng::LogCapture log;
  vibration::Vibrate(20);
  vibration::Vibrate();
  vibration::Vibrate({0, 100, 50, 100}, -1);
  vibration::Cancel();
  EXPECT_TRUE(vibration::HasVibrator());
  EXPECT_EQ(vibrator.Requests().size(), 2u);
  EXPECT_TRUE(log.Contains("vibrate pattern 0 100 50 100 repeat -1"));
  EXPECT_TRUE(log.Contains("cancel"));
}

}  // namespace
}  // namespace Brivel
