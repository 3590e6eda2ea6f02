#include "shell/Music.h"

namespace Brivel {

Music* Music::instance = nullptr;

void Music::Awake() { instance = this; }

void Music::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Music::Play(Type type) {
  if (instance) instance->PlayTrack(type);
}

void Music::PlayTrack(Type type) {
  if (type == Type::None) return;
  if (type == currentType && audioSource && audioSource->isPlaying()) return;
  currentType = type;
  auto index = static_cast<std::size_t>(type);
  if (!audioSource || index >= musicClips.size()) return;
  audioSource->clip = musicClips[index];
  audioSource->Play();
}

}  // namespace Brivel
