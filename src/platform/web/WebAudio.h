#pragma once
// Sound through Web Audio (orb-web.js): plays what the world's audio log asked for, from the clips its
// source makes, in memory. The browser lets sound start only after the first touch or key; until then,
// and without Web Audio, the game plays silently and goes on.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/sdl/synth/ClipSource.h"

namespace eng::web {

class WebAudio {
 public:
  // Makes the source's effects at once; a music track is made when it is first asked for. The source
  // outlives it.
  explicit WebAudio(const ClipSource& clips);

  // Carries out the requests logged since the last call, then clears the log.
  void Play(AudioLog& log);
  // Pauses and resumes everything (the page hidden or shown).
  void SetPaused(bool paused);

 private:
  void Adopt(std::string_view name);
  void MakeWaitingTrack();
  void Carry(const AudioRequest& request);
  void FollowSources();

  const ClipSource& clips_;
  std::set<std::string, std::less<>> made_;
  bool lengthsGiven_ = false;
  // A source's track asked for before it was made: started once it is.
  std::map<std::uint64_t, AudioRequest> waiting_;
  // The sources playing clips of their own, by sequence, with the volume their sound was last given.
  struct Followed {
    Ref<AudioSource> source;
    float volume = 0;
  };
  std::map<std::uint64_t, Followed> following_;
};

}  // namespace eng::web
