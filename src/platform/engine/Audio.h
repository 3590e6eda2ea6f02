#pragma once
// Audio as data: sources ask for clips by name; every request goes into the world's audio log, which
// the SDL backend plays from and tests read.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {

class AudioSource;

struct AudioRequest {
  enum class Kind { Play, PlayOneShot, Stop };
  Kind kind = Kind::Play;
  std::string clip;
  float volume = 1;  // the source's volume, times the scale of a one-shot
  bool loop = false;
  bool muted = false;  // a muted source still plays, silently
  std::uint64_t frame = 0;
  Ref<AudioSource> source;
};

class AudioLog {
 public:
  // With room for a busy frame's requests, so that a log emptied every frame stops allocating at once.
  AudioLog() { requests_.reserve(32); }

  const std::vector<AudioRequest>& requests() const { return requests_; }
  void Record(AudioRequest request) { requests_.push_back(std::move(request)); }
  void Clear() { requests_.clear(); }
  // Plays and one-shots of a clip so far.
  int PlayCount(std::string_view clip) const;
  // The last play or one-shot asked for, or null.
  const AudioRequest* lastPlayed() const;

  // Clip lengths in seconds, registered by whoever makes the clips; a clip without one plays until
  // stopped.
  void SetClipLength(std::string clip, float seconds) { lengths_[std::move(clip)] = seconds; }
  std::optional<float> clipLength(std::string_view clip) const;

 private:
  std::vector<AudioRequest> requests_;
  std::map<std::string, float, std::less<>> lengths_;
};

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  // Plays a clip once over whatever this source plays, without changing its clip.
  void PlayOneShot(std::string_view oneShotClip, float volumeScale = 1);
  // The source's own clip is playing: started, not stopped, and not past its length (real time).
  bool isPlaying() const;

  void OnEnable() override;  // plays when playOnAwake is set
  void OnDisable() override;

 private:
  void Request(AudioRequest::Kind kind, std::string_view requestClip, float requestVolume);
  bool playing_ = false;
  double startedAt_ = 0;
};

}  // namespace eng
