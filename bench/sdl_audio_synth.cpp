// What the desktop sound costs to make: every effect clip, made before the first frame (budget about
// 40 ms), and one music track, made on a background thread.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/sdl/audio/Synth.h"

namespace {

namespace synth = eng::sdl::synth;

void BM_AllEffectClips(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (std::string_view name : synth::EffectNames()) {
      auto pcm = synth::Make(name);
      seconds += pcm->seconds();
      benchmark::DoNotOptimize(pcm->samples.data());
    }
  }
  state.counters["audio_s"] = seconds;
}

void BM_MusicTrack(benchmark::State& state) {
  const std::string_view name = synth::MusicNames()[static_cast<std::size_t>(state.range(0))];
  double seconds = 0;
  for (auto _ : state) {
    auto pcm = synth::Make(name);
    seconds = pcm->seconds();
    benchmark::DoNotOptimize(pcm->samples.data());
  }
  state.SetLabel(std::string(name));
  state.counters["audio_s"] = seconds;
}

BENCHMARK(BM_AllEffectClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
