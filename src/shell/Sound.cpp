#include "shell/Sound.h"

#include <stdexcept>

namespace Brivel {

Sound* Sound::instance = nullptr;

void Sound::Awake() { instance = this; }

void Sound::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Sound::Play(Others type, float volume) {
  if (instance) instance->PlayOther(type, volume);
}

void Sound::PlayButton(Button type, float volume) {
  if (instance) instance->PlayButtonClip(type, volume);
}

void Sound::PlayOther(Others type, float volume) {
  auto index = static_cast<std::size_t>(type);
  if (index >= otherClips.size()) throw std::out_of_range("Sound: no clip for effect " + std::to_string(index));
  if (!audioSource) return;
  audioSource->volume = volume;
  audioSource->PlayOneShot(otherClips[index]);
}

void Sound::PlayButtonClip(Button type, float volume) {
  auto index = static_cast<std::size_t>(type);
  if (index >= buttonClips.size()) throw std::out_of_range("Sound: no button clip " + std::to_string(index));
  if (!audioSource) return;
  audioSource->volume = volume;
  audioSource->PlayOneShot(buttonClips[index]);
}

}  // namespace Brivel
