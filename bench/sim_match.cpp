// Whole headless matches of shipped levels played by the greedy bot, from the platform's match start
// to the score report. The figures that matter: simulated seconds per wall second, matches per second
// when every level is played in turn, and heap allocations (counted by the global operator new replaced
// below): per frame of play (allocs_per_frame: from the first frame the match is under way to the last
// one before its result), and per match for setting it up (allocs_at_load: the session, the level's
// first frames, the room made for play) and for ending it (allocs_at_unload: the result's frames, the
// return scene, unloading); and what the engine's kept blocks hold at the end, in use or free (kept_kib).
#include <benchmark/benchmark.h>

#include <string>

#include "CountingAllocator.h"
#include "host/MatchSession.h"
#include "platform/engine/Audio.h"
#include "platform/engine/KeptStorage.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"

namespace {

struct Played {
  std::uint64_t frames = 0, playFrames = 0;
  std::uint64_t atLoad = 0, inPlay = 0, atUnload = 0;
};

// As host::PlayMatch plays it, with the allocations of each frame counted where they fall.
Played PlayLevel(int level, std::uint64_t seed) {
  Played played;
  std::uint64_t start = bench::g_allocations;
  eng::MemoryStore store;
  host::MatchSettings settings = host::LevelMatchSettings(level, seed, 4, store);
  eng::HeadlessDriver driver;
  host::MatchSession session(settings, driver);
  played.atLoad = bench::g_allocations - start;
  for (bool more = true; more;) {
    bool wasInPlay = session.inPlay();
    std::uint64_t before = bench::g_allocations;
    more = session.Step();
    driver.world().audio().Clear();
    std::uint64_t made = bench::g_allocations - before;
    if (wasInPlay && session.inPlay()) {
      played.inPlay += made;
      ++played.playFrames;
    } else {
      (played.playFrames == 0 ? played.atLoad : played.atUnload) += made;
    }
  }
  std::uint64_t before = bench::g_allocations;
  host::MatchRun run = session.Finish();
  played.atUnload += bench::g_allocations - before;
  benchmark::DoNotOptimize(run.report.checksum);
  played.frames = run.report.frames;
  return played;
}

void Report(benchmark::State& state, const Played& total, std::uint64_t matches) {
  double simulated = static_cast<double>(total.frames) / 60.0;
  auto perMatch = [matches](std::uint64_t count) {
    return benchmark::Counter(static_cast<double>(count) / static_cast<double>(matches));
  };
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_match"] = benchmark::Counter(simulated / static_cast<double>(matches));
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(total.inPlay) / static_cast<double>(total.playFrames));
  state.counters["allocs_at_load"] = perMatch(total.atLoad);
  state.counters["allocs_at_unload"] = perMatch(total.atUnload);
  state.counters["kept_kib"] = benchmark::Counter(static_cast<double>(eng::CountKeptBlocks().bytesMade) / 1024.0);
}

void Add(Played& total, const Played& match) {
  total.frames += match.frames;
  total.playFrames += match.playFrames;
  total.atLoad += match.atLoad;
  total.inPlay += match.inPlay;
  total.atUnload += match.atUnload;
}

void BM_GreedyMatch(benchmark::State& state) {
  eng::LogCapture quiet;
  Played total;
  std::uint64_t seed = 1, matches = 0;
  for (auto _ : state) {
    Add(total, PlayLevel(static_cast<int>(state.range(0)), seed++));
    ++matches;
  }
  Report(state, total, matches);
}
BENCHMARK(BM_GreedyMatch)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Levels 1 to 15 in turn in one process, one match each per iteration, as a re-simulating verifier would.
void BM_EveryLevelInTurn(benchmark::State& state) {
  eng::LogCapture quiet;
  Played total;
  std::uint64_t seed = 1, matches = 0;
  for (auto _ : state) {
    for (int level = 1; level <= 15; ++level, ++matches) Add(total, PlayLevel(level, seed++));
  }
  Report(state, total, matches);
}
BENCHMARK(BM_EveryLevelInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
