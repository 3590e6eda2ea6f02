// A whole headless match of a shipped level played by the greedy bot, from the platform's match start
// to the score report. The figure that matters: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <string>

#include "host/MatchSession.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

void BM_GreedyMatch(benchmark::State& state) {
  eng::LogCapture quiet;
  std::string level = std::to_string(state.range(0));
  double simulated = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    eng::MemoryStore store;
    host::MatchSettings settings;
    settings.gameParams = {{"minLevel", level}, {"maxLevel", level}, {"boosters", "4"}};
    settings.seed = seed++;
    settings.store = &store;
    host::MatchRun run = host::PlayMatch(settings);
    simulated += static_cast<double>(run.report.frames) / 60.0;
    benchmark::DoNotOptimize(run.report.checksum);
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_match"] = benchmark::Counter(simulated / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GreedyMatch)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
