/*
 * Changes tracks in a routine that lowers the volume stepwise, swaps the clip and restores full
 * volume. The current type is written here only when a new track starts, so Play without a type
 * and UpdateSetting return to the last one started; while it is None they start nothing.
 */
#include "shell/Music.h"

#include <stdexcept>
#include <string>

#include "platform/engine/World.h"
#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {

Music* Music::instance = nullptr;

void Music::Awake() { instance = this; }

void Music::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Music::Play(Type type) {
  if (instance) instance->PlayTrack(type);
}

void Music::Play() {
  if (instance) instance->PlayTrack(instance->currentType);
}

void Music::PlayTrack(Type type) {
  if (type == Type::None) return;
  if (type == currentType && audioSource && audioSource->isPlaying()) return;
  if (static_cast<std::size_t>(type) >= musicClips.size())
    throw std::out_of_range("Music: no clip for track " + std::to_string(static_cast<int>(type)));
  StartRoutine(ChangeTrack(type));
}

// Several changes may run at once; the one that finishes last decides the track.
eng::Routine Music::ChangeTrack(Type type) {
  // From volume 1, five steps reach about 0 in half a second; the 0.1 limit absorbs float
  // rounding.
  while (audioSource && audioSource->volume >= 0.1f) {
    audioSource->volume -= kFadeStep;
    co_await eng::WaitSeconds(kFadeStepSeconds);
  }
  if (!audioSource) co_return;
  audioSource->Stop();
  // Read after the fade, so switching music off during it keeps the new track from starting.
  if (IsEnabled()) {
    currentType = type;
    audioSource->clip = musicClips[static_cast<std::size_t>(type)];
    audioSource->Play();
  }
  audioSource->volume = 1;
}

void Music::Stop() {
  if (audioSource) audioSource->Stop();
}

bool Music::IsEnabled() {
  // Without a store music counts as on, and no stored value is read.
  return !CProtectedPrefs::HasStore() || CProtectedPrefs::GetBool(PrefKeys::MUSIC_ENABLED, true);
}

void Music::SetEnabled(bool enabled, bool updateNow) {
  CProtectedPrefs::SetBool(PrefKeys::MUSIC_ENABLED, enabled);
  if (updateNow && instance) instance->UpdateSetting();
}

void Music::UpdateSetting() {
  if (!audioSource) return;
  if (IsEnabled())
    PlayTrack(currentType);
  else
    audioSource->Stop();
}

}  // namespace Brivel
