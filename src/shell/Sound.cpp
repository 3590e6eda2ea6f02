/*
 * Sends effects to two audio sources, one for one-shots and one for PlayLooping. The static calls
 * by clip or effect forward to the current instance and do nothing without one. The player's
 * switch works through mute: Start and SetEnabled copy the stored value onto both sources, so the
 * playing methods need not look it up.
 */
#include "shell/Sound.h"

#include <stdexcept>

#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {

Sound* Sound::instance = nullptr;

void Sound::Awake() { instance = this; }

void Sound::Start() { UpdateSetting(); }

void Sound::OnDestroy() {
  // Another player may have taken the slot already; only the one still registered clears it.
  if (instance == this) instance = nullptr;
}

void Sound::Play(Others type, float volume) {
  if (instance) instance->PlayOther(type, volume);
}

void Sound::PlayButton(Button type, float volume) {
  if (instance) instance->PlayButtonClip(type, volume);
}

void Sound::Play(std::string_view clip) {
  if (instance) instance->PlayClip(clip);
}

void Sound::Play(eng::AudioSource& source) {
  // This source belongs to the caller and UpdateSetting does not mute it, so the switch is checked
  // here.
  if (IsEnabled()) source.Play();
}

// Sets no volume, so the clip plays at whatever level the last effect left on the shared source.
void Sound::PlayClip(std::string_view clip) {
  if (audioSource) audioSource->PlayOneShot(clip);
}

const std::string& Sound::OtherClip(Others type) const {
  auto index = static_cast<std::size_t>(type);
  // An effect without a clip throws: ChangeColor is 9, so the list needs at least ten entries. The
  // callers look the clip up first, so this happens even when no audio source is assigned.
  if (index >= otherClips.size()) throw std::out_of_range("Sound: no clip for effect " + std::to_string(index));
  return otherClips[index];
}

void Sound::PlayOther(Others type, float volume) {
  const std::string& clip = OtherClip(type);
  if (!audioSource) return;
  audioSource->volume = volume;
  audioSource->PlayOneShot(clip);
}

void Sound::PlayButtonClip(Button type, float volume) {
  auto index = static_cast<std::size_t>(type);
  if (index >= buttonClips.size()) throw std::out_of_range("Sound: no button clip " + std::to_string(index));
  if (!audioSource) return;
  audioSource->volume = volume;
  audioSource->PlayOneShot(buttonClips[index]);
}

void Sound::PlayLooping(Others type, float volume) {
  const std::string& clip = OtherClip(type);
  if (!loopAudioSource) return;
  loopAudioSource->clip = clip;
  loopAudioSource->volume = volume;
  loopAudioSource->Play();
}

void Sound::StopLooping() {
  if (loopAudioSource) loopAudioSource->Stop();
}

bool Sound::IsEnabled() {
  // Without a store the first test already answers on, and the store is not read.
  return !CProtectedPrefs::HasStore() || CProtectedPrefs::GetBool(PrefKeys::SOUND_ENABLED, true);
}

void Sound::SetEnabled(bool enabled) {
  CProtectedPrefs::SetBool(PrefKeys::SOUND_ENABLED, enabled);
  if (instance) instance->UpdateSetting();
}

void Sound::UpdateSetting() {
  bool muted = IsMuted();
  if (audioSource) audioSource->mute = muted;
  if (loopAudioSource) loopAudioSource->mute = muted;
}

}  // namespace Brivel
