#pragma once
// The one-shot effects player: button clicks and game events, muted by the player's switch.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace Brivel {

class Sound : public eng::Component {
 public:
  enum class Button { Default = 0 };
  enum class Others {
    Shoot = 0,
    Hit = 1,
    Explosion = 2,
    Match = 3,
    FireBall = 4,
    MoveBack = 5,
    Pause = 6,
    Win = 7,
    Fail = 8,
    ChangeColor = 9,
  };

  static Sound* instance;

  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::AudioSource> loopAudioSource;
  std::vector<std::string> buttonClips;  // by Button
  std::vector<std::string> otherClips;   // by Others

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Static forms: the game calls these whether or not the scene carries a player.
  static void Play(Others type, float volume);
  static void PlayButton(Button type, float volume);
  // A clip once on the one-shot output.
  static void Play(std::string_view clip);
  // Plays that source, only while sound is on.
  static void Play(eng::AudioSource& source);

  void PlayOther(Others type, float volume);
  void PlayButtonClip(Button type, float volume);
  void PlayClip(std::string_view clip);
  void PlayLooping(Others type, float volume);
  void StopLooping();

  // The stored switch "sound_enabled" (on when nothing is stored).
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  // Stores the switch and applies it to the scene's player.
  static void SetEnabled(bool enabled);
  // Mutes both outputs while sound is off; effects asked for meanwhile play silently.
  void UpdateSetting();

 private:
  const std::string& OtherClip(Others type) const;
};

}  // namespace Brivel
