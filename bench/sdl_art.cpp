// What painting the art costs: a full-screen field, balls at play size, the interface sprites the
// renderer caches, and the particles of an effect per frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/art/GameArt.h"

namespace {

void BM_Field(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::art::PaintSprite("FieldMeadow", 540, 960));
}
BENCHMARK(BM_Field)->Unit(benchmark::kMillisecond);

void BM_FieldNight(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::art::PaintSprite("FieldNight", 540, 960));
}
BENCHMARK(BM_FieldNight)->Unit(benchmark::kMillisecond);

void BM_Ball(benchmark::State& state) {
  const int pixels = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(content::art::PaintBall("BallBlue", eng::Color::Rgb(0x3A7BEF), pixels, true));
}
BENCHMARK(BM_Ball)->Arg(40)->Arg(96)->Unit(benchmark::kMicrosecond);

void BM_Joker(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::art::PaintBall("BallJoker", eng::Color::White(), 40, true));
}
BENCHMARK(BM_Joker)->Unit(benchmark::kMicrosecond);

// Every sprite the scenes name, once, at a typical size: what a cold texture cache costs.
void BM_EverySprite(benchmark::State& state) {
  for (auto _ : state)
    for (std::string_view name : content::art::KnownSpriteNames())
      if (!name.starts_with("Field")) benchmark::DoNotOptimize(content::art::PaintSprite(name, 96, 96));
}
BENCHMARK(BM_EverySprite)->Unit(benchmark::kMillisecond);

void BM_Panel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::art::PaintSprite("RoundedPanel", 440, 480));
}
BENCHMARK(BM_Panel)->Unit(benchmark::kMillisecond);

void BM_EffectFrame(benchmark::State& state) {
  std::vector<eng::art::Particle> particles;
  float elapsed = 0;
  for (auto _ : state) {
    particles.clear();
    content::art::EffectParticles("ShockRing", eng::Color::Rgb(0xFF9A33), elapsed, 0.8f, 7, particles);
    benchmark::DoNotOptimize(particles.data());
    elapsed = elapsed > 0.8f ? 0 : elapsed + 0.016f;
  }
}
BENCHMARK(BM_EffectFrame)->Unit(benchmark::kNanosecond);

// One sprite at 96 x 96, registered by name: --benchmark_filter=Sprite/ lists them all.
void PaintOne(benchmark::State& state, std::string_view name) {
  for (auto _ : state) benchmark::DoNotOptimize(content::art::PaintSprite(name, 96, 96));
}

// Registered before main runs, one per name in the table.
const bool kEachSpriteRegistered = [] {
  for (std::string_view name : content::art::KnownSpriteNames())
    benchmark::RegisterBenchmark(("Sprite/" + std::string(name)).c_str(), PaintOne, name)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
