#pragma once
// The background music player: one track at a time, changed with a short fade.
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

  // The static form asks the scene's player, when there is one.
  static void Play(Type type);
  void PlayTrack(Type type);
};

}  // namespace Brivel
