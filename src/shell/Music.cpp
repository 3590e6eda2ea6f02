#include "shell/Music.h"

#include "progress/CPlayerPrefs.h"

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
  if (!IsEnabled()) return;
  currentType = type;
  auto index = static_cast<std::size_t>(type);
  if (!audioSource || index >= musicClips.size()) return;
  audioSource->clip = musicClips[index];
  audioSource->volume = 1;
  audioSource->Play();
}

void Music::Stop() {
  if (audioSource) audioSource->Stop();
}

bool Music::IsEnabled() { return !CPlayerPrefs::HasStore() || CPlayerPrefs::GetBool("music_enabled", true); }

void Music::SetEnabled(bool enabled, bool updateNow) {
  CPlayerPrefs::SetBool("music_enabled", enabled);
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
