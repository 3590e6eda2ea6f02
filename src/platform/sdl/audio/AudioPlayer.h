#pragma once
// Sound through SDL_mixer: plays what the world's audio log asked for, from the clips its source makes,
// once, in memory. Without an audio device it plays nothing and the game goes on.
#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/sdl/synth/ClipSource.h"

namespace eng::sdl {

class AudioPlayer {
 public:
  // Opens the device and makes the source's clips; never throws for a missing device. The source
  // outlives the player.
  explicit AudioPlayer(const ClipSource& clips);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool hasDevice() const;
  // Carries out the requests logged since the last call (play, one-shot, stop; volume, loop, mute), then
  // clears the log so that it does not grow over a long session.
  void Play(AudioLog& log);
  // Pauses and resumes everything (the window lost or regained focus).
  void SetPaused(bool paused);
  // The mixer channel that plays the source's own clip, or -1 when it plays none (or waits for its track).
  int channelOf(const AudioSource& source) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace eng::sdl
