#pragma once
// The background music player: one track at a time. The track change starts the new track at once;
// the short fade-out before it comes with the audio work.
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace Brivel {

class Music : public eng::Component {
 public:
  enum class Type { None = 0, Home = 1, Main1 = 2, Main2 = 3, Main3 = 4 };

  static Music* instance;

  eng::Ref<eng::AudioSource> audioSource;
  std::vector<std::string> musicClips;  // by Type
  Type currentType = Type::None;

  void Awake() override;
  void OnDestroy() override;

  // The static forms ask the scene's player, when there is one.
  static void Play(Type type);
  static void Play();
  // Nothing for None, nor for the current type while it plays; with music off the type is not taken.
  void PlayTrack(Type type);
  void Stop();

  // The stored switch "music_enabled" (on when nothing is stored).
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  // Stores the switch; with updateNow the scene's player applies it at once.
  static void SetEnabled(bool enabled, bool updateNow);
  // With a source: plays the current type when music is on, else stops.
  void UpdateSetting();
};

}  // namespace Brivel
