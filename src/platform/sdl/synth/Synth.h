#pragma once
// Sound made from code, with no audio library: 16-bit stereo PCM at 44,100 Hz, the same samples on every
// run. Which clips there are and how each sounds is the content's (its ClipSource); this is the format.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::sdl::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

struct Pcm {
  std::vector<std::int16_t> samples;  // interleaved: left, right, left, right, ...

  std::size_t frames() const { return samples.size() / kChannels; }
  double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

}  // namespace eng::sdl::synth
