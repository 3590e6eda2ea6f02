#pragma once
// The background music player: one track at a time, changed with a short fade-out in game time.
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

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
  static constexpr float kFadeStep = 0.2f;
  static constexpr float kFadeStepSeconds = 0.1f;

  // Starts a change of track: nothing for None, nor for the current type while it plays. The change
  // fades the source out and, with music off, leaves the current type as it was. A type without a
  // clip throws std::out_of_range.
  void PlayTrack(Type type);
  void Stop();

  // The stored switch "music_enabled" (on when nothing is stored).
  static bool IsEnabled();
  static bool IsMuted() { return !IsEnabled(); }
  // Stores the switch; with updateNow the scene's player applies it at once.
  static void SetEnabled(bool enabled, bool updateNow);
  // With a source: plays the current type when music is on, else stops.
  void UpdateSetting();

 private:
  eng::Routine ChangeTrack(Type type);
};

}  // namespace Brivel
