#pragma once
// Where the sound player gets its clips: the names there are and the samples of each. The content
// implements it; the player knows no clip of its own.
#include <optional>
#include <span>
#include <string_view>

#include "platform/sdl/synth/Synth.h"

namespace eng {

// Called from the player's thread and from its music maker's at once, so an implementation keeps no
// state that a call changes.
class ClipSource {
 public:
  virtual ~ClipSource() = default;

  // The short clips, cheap enough to make all of them before the first frame.
  virtual std::span<const std::string_view> EffectNames() const = 0;
  // The long clips (the looped tracks), made one after another away from the frames.
  virtual std::span<const std::string_view> MusicNames() const = 0;
  // The clip's length without making it; none for a name the source has no clip for.
  virtual std::optional<double> ClipSeconds(std::string_view clip) const = 0;
  // The clip's samples; none for a name the source has no clip for.
  virtual std::optional<sdl::synth::Pcm> Make(std::string_view clip) const = 0;
};

}  // namespace eng
