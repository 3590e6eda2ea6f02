// Whole headless matches of shipped levels played by the greedy bot, from the platform's match start
// to the score report. The figures that matter: simulated seconds per wall second, matches per second
// when every level is played in turn, and heap allocations per frame once the match is under way
// (allocs_per_frame, counted by the global operator new replaced below; setting up and unloading the
// match are not frames).
#include <benchmark/benchmark.h>

#include <string>

#include "CountingAllocator.h"
#include "host/MatchSession.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"

namespace {

struct Played {
  std::uint64_t frames = 0;
  std::uint64_t frameAllocations = 0;
};

Played PlayLevel(int level, std::uint64_t seed) {
  eng::MemoryStore store;
  host::MatchSettings settings;
  std::string name = std::to_string(level);
  settings.gameParams = {{"minLevel", name}, {"maxLevel", name}, {"boosters", "4"}};
  settings.seed = seed;
  settings.store = &store;
  eng::HeadlessDriver driver;
  host::MatchSession session(settings, driver);
  Played played;
  for (bool more = true; more;) {
    std::uint64_t before = bench::g_allocations;
    more = session.Step();
    played.frameAllocations += bench::g_allocations - before;
  }
  host::MatchRun run = session.Finish();
  benchmark::DoNotOptimize(run.report.checksum);
  played.frames = run.report.frames;
  return played;
}

void Report(benchmark::State& state, const Played& total, std::uint64_t matches) {
  double simulated = static_cast<double>(total.frames) / 60.0;
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_match"] = benchmark::Counter(simulated / static_cast<double>(matches));
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(matches), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(total.frameAllocations) / static_cast<double>(total.frames));
}

void Add(Played& total, const Played& match) {
  total.frames += match.frames;
  total.frameAllocations += match.frameAllocations;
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
