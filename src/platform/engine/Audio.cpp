/*
 * Sources append play, one-shot and stop requests to their world's log and make no sound
 * themselves. A source keeps just a flag and a start time; whether its clip still runs is worked
 * out on demand from these and the length registered in the log.
 */
#include "platform/engine/Audio.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace eng {

int AudioLog::PlayCount(std::string_view clip) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const AudioRequest& r) {
    return r.kind != AudioRequest::Kind::Stop && r.clip == clip;
  }));
}

const AudioRequest* AudioLog::lastPlayed() const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->kind != AudioRequest::Kind::Stop) return &*it;
  return nullptr;
}

std::optional<float> AudioLog::clipLength(std::string_view clip) const {
  auto found = lengths_.find(clip);
  if (found == lengths_.end()) return std::nullopt;
  return found->second;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // The flag outlives a clip that has run out, so disabling the source then still records a stop.
  if (playing_) Stop();
}

void AudioSource::Play() {
  playing_ = true;
  startedAt_ = world().realTime();
  Request(AudioRequest::Kind::Play, clip, volume);
}

void AudioSource::Stop() {
  playing_ = false;
  Request(AudioRequest::Kind::Stop, clip, volume);
}

void AudioSource::PlayOneShot(std::string_view oneShotClip, float volumeScale) {
  // Leaves the flag and start time alone, so isPlaying does not notice one-shots.
  Request(AudioRequest::Kind::PlayOneShot, oneShotClip, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  std::optional<float> length = world().audio().clipLength(clip);
  // With a length of 2 started at 10, this holds at 11.5 and fails from 12 on.
  return !length || world().realTime() - startedAt_ < *length;
}

void AudioSource::Request(AudioRequest::Kind kind, std::string_view requestClip, float requestVolume) {
  World& w = world();
  w.audio().Record(AudioRequest{kind, std::string(requestClip), requestVolume, loop && kind == AudioRequest::Kind::Play,
                                mute, w.frameCount(), Ref<AudioSource>(this)});
}

}  // namespace eng
