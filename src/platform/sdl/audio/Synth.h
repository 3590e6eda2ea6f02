#pragma once
// Every sound of the game made from code, with no audio library: 16-bit stereo PCM at 44,100 Hz, the same
// samples on every run. Effects are short and cheap; music tracks are longer and loop without a seam.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace eng::sdl::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

struct Pcm {
  std::vector<std::int16_t> samples;  // interleaved: left, right, left, right, ...

  std::size_t frames() const { return samples.size() / kChannels; }
  double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// The effects and the jingle: cheap enough to make all of them before the first frame.
std::span<const std::string_view> EffectNames();
// The looped tracks, longer to make.
std::span<const std::string_view> MusicNames();
bool IsMusic(std::string_view clip);

// The clip's length without making it; none for a name no sound is made for.
std::optional<double> ClipSeconds(std::string_view clip);
// The clip's samples; none for a name no sound is made for.
std::optional<Pcm> Make(std::string_view clip);

}  // namespace eng::sdl::synth
