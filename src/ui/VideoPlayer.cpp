/*
 * Counts unscaled frame time from Play to the clip's length, then reports the end; Play does
 * nothing until an Update has followed Prepare.
 */
#include "ui/VideoPlayer.h"

#include "platform/engine/World.h"

namespace Brivel::ui {

void VideoPlayer::Play() {
  if (!prepared_) return;
  playing_ = true;
  playedSeconds_ = 0;
  if (audioOutputMode == AudioOutputMode::AudioSource && audioTrackEnabled && targetAudioSource) {
    targetAudioSource->clip = clip;
    targetAudioSource->Play();
  }
}

void VideoPlayer::Update() {
  if (preparing_) {
    preparing_ = false;
    prepared_ = true;
    return;
  }
  if (!playing_) return;
  playedSeconds_ += world().unscaledDeltaTime();
  if (playedSeconds_ + 1e-4f < clipLength) return;
  // Cleared first, so a handler may call Play again.
  playing_ = false;
  loopPointReached.Invoke(*this);
}

}  // namespace Brivel::ui
