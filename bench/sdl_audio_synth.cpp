// What the desktop sound costs to make: every effect clip one after another, one music track (made on a
// background thread), and the player's start-up, which the first frame waits for (budget about 40 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "content/sound/Clips.h"
#include "platform/sdl/audio/AudioPlayer.h"

namespace {

namespace sound = content::sound;

void BM_AllEffectClips(benchmark::State& state) {
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (std::string_view name : sound::EffectNames()) {
      auto pcm = sound::Make(name);
      seconds += pcm->seconds();
      benchmark::DoNotOptimize(pcm->samples.data());
    }
  }
  state.counters["audio_s"] = seconds;
}

void BM_MusicTrack(benchmark::State& state) {
  const std::string_view name = sound::MusicNames()[static_cast<std::size_t>(state.range(0))];
  double seconds = 0;
  for (auto _ : state) {
    auto pcm = sound::Make(name);
    seconds = pcm->seconds();
    benchmark::DoNotOptimize(pcm->samples.data());
  }
  state.SetLabel(std::string(name));
  state.counters["audio_s"] = seconds;
}

// The device opened (the dummy driver here) and every effect made, side by side, while the first track
// is being made on its own thread.
void BM_PlayerStartUp(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    auto player = std::make_unique<eng::sdl::AudioPlayer>(sound::GameClips());
    state.PauseTiming();
    player.reset();  // waits for the track being made: not part of the start-up
    state.ResumeTiming();
  }
}

BENCHMARK(BM_AllEffectClips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicTrack)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerStartUp)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
