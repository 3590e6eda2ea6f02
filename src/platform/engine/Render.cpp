/*
 * Derives an effect's progress from its start time on the world clock.
 */
#include "platform/engine/Render.h"

#include "platform/engine/World.h"

namespace eng {

void Effect::OnEnable() {
  if (playOnAwake) Play();
}

void Effect::Play() {
  playing_ = true;
  startedAt_ = world().time();
  ++playCount_;
}

// A one-shot that has run out keeps playing_ set, so elapsed() grows past duration.
bool Effect::isPlaying() const { return playing_ && (loop || elapsed() < duration); }

float Effect::elapsed() const { return playing_ ? static_cast<float>(world().time() - startedAt_) : 0.0f; }

}  // namespace eng
