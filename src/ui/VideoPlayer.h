#pragma once
// Stands in for a video player: "plays" a clip of a fixed length in real time and reports its end.
// Preparing takes one frame.
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

namespace Brivel::ui {

class VideoPlayer : public eng::Component {
 public:
  enum class AudioOutputMode { None, AudioSource };

  std::string clip;
  float clipLength = 2;  // seconds
  AudioOutputMode audioOutputMode = AudioOutputMode::None;
  int controlledAudioTrackCount = 0;
  bool audioTrackEnabled = false;
  eng::Ref<eng::AudioSource> targetAudioSource;
  eng::Event<VideoPlayer&> loopPointReached;

  void Prepare() { preparing_ = true; }
  bool isPrepared() const { return prepared_; }
  void Play();
  bool isPlaying() const { return playing_; }
  void Update() override;

 private:
  bool preparing_ = false;
  bool prepared_ = false;
  bool playing_ = false;
  float playedSeconds_ = 0;
};

}  // namespace Brivel::ui
