// The engine's own cost per frame: a world of 1,000 components that do nothing, stepped, with the
// heap allocations of a steady frame counted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "CountingAllocator.h"
#include "platform/engine/World.h"

namespace {

struct Idle : eng::Component {
  void Update() override {}
};

// Args: objects, components on each.
void BM_EngineFrame(benchmark::State& state) {
  eng::World world;
  const auto objects = state.range(0), perObject = state.range(1);
  for (std::int64_t o = 0; o < objects; ++o) {
    eng::SceneObject& object = world.CreateObject("idle");
    for (std::int64_t c = 0; c < perObject; ++c) object.AddComponent<Idle>();
  }
  world.Step(3);  // Start has run and every list has reached its size
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    std::uint64_t before = bench::g_allocations;
    world.Step();
    allocations += bench::g_allocations - before;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["components"] = static_cast<double>(objects * perObject);
}

BENCHMARK(BM_EngineFrame)->Args({1000, 1})->Args({100, 10})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
