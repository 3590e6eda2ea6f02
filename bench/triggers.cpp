// The trigger step on a full board: 300 balls on two spiral paths and 2 flying balls, pairs and
// enter/exit delivery included, against an all-pairs step on the same scene. Also counts heap
// allocations per step.
//
// Instructions per step, which repeat where times do not: run it under valgrind --tool=callgrind with
// --toggle-collect='eng::TriggerSystem::Step()' --collect-atstart=no and one board's filter, then with
// --benchmark_filter=NONE, which plays only the agreement check that every run starts with; the
// difference of the totals over the difference of Step's calls is a benchmark step's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "CountingAllocator.h"
#include "platform/engine/World.h"

namespace {

using eng::Component;
using eng::SceneObject;
using eng::TriggerVolume;
using eng::Vec2;
using eng::Vec3;

constexpr float kBallRadius = 0.26f;
constexpr float kSpacing = 2 * kBallRadius;
constexpr int kBallsPerPath = 150;
constexpr float kPathSpeed = 0.5f * eng::kFixedStep;  // units per frame
constexpr int kSweepFrames = 1200;                    // the chains run forward, then back, 20 s a leg
constexpr float kFlyingSpeed = 0.3f;                  // units per frame, about a shot's speed
constexpr float kBoardHalfHeight = 6;

struct Counter : Component {
  std::uint64_t enters = 0, exits = 0;
  void OnTriggerEnter(SceneObject&) override { ++enters; }
  void OnTriggerExit(SceneObject&) override { ++exits; }
};

// An Archimedean spiral sampled by arc length, so balls can be spaced and moved along it.
class Spiral {
 public:
  Spiral(Vec2 centre, double turnSign) {
    constexpr double innerRadius = 0.9, armGap = 0.62, step = 0.0005;
    const double growth = armGap / (2 * std::acos(-1.0));
    auto point = [&](double theta) {
      double r = innerRadius + growth * theta;
      return std::pair{centre.x + r * std::cos(theta * turnSign), centre.y + r * std::sin(theta * turnSign)};
    };
    auto [lastX, lastY] = point(0);
    double length = 0;
    for (double theta = step; length < kLength; theta += step) {
      auto [x, y] = point(theta);
      double segment = std::hypot(x - lastX, y - lastY);
      // Samples land exactly every kSample along the arc, between the last point and this one.
      for (double next; (next = static_cast<double>(points_.size()) * kSample) <= length + segment;) {
        double t = (next - length) / segment;
        points_.push_back({static_cast<float>(lastX + (x - lastX) * t), static_cast<float>(lastY + (y - lastY) * t)});
      }
      length += segment;
      lastX = x;
      lastY = y;
    }
  }
  Vec2 At(float s) const {
    std::size_t i = std::min(static_cast<std::size_t>(std::max(s, 0.0f) / kSample), points_.size() - 2);
    float t = (s - static_cast<float>(i) * kSample) / kSample;
    Vec2 a = points_[i], b = points_[i + 1];
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr float kLength = kBallsPerPath * kSpacing + kSweepFrames * kPathSpeed + 2;

 private:
  static constexpr float kSample = 0.01f;
  std::vector<Vec2> points_;  // one every kSample along the arc
};

struct Board {
  eng::World world;
  Spiral paths[2]{Spiral({-4.3f, 0}, 1), Spiral({4.3f, 0}, -1)};
  std::vector<SceneObject*> chains[2];
  SceneObject* flying[2]{};
  std::vector<Counter*> counters;
  int frame = 0;

  // A match also has a play-area bound around the whole board and the cannon's press area: two
  // volumes far larger than a ball.
  explicit Board(bool boundAndCannon) {
    for (auto& chain : chains)
      for (int i = 0; i < kBallsPerPath; ++i) chain.push_back(&Ball());
    for (auto*& ball : flying) ball = &Ball();
    if (boundAndCannon) {
      Ball(10);
      Ball(0.6f).transform().SetPosition({0, -5, 0});
    }
    Place();
  }
  SceneObject& Ball(float radius = kBallRadius) {
    SceneObject& object = world.CreateObject("ball");
    object.AddComponent<TriggerVolume>().radius = radius;
    counters.push_back(&object.AddComponent<Counter>());
    return object;
  }
  void Place() {
    int leg = frame % (2 * kSweepFrames);
    float travelled = static_cast<float>(leg < kSweepFrames ? leg : 2 * kSweepFrames - leg) * kPathSpeed;
    for (int p = 0; p < 2; ++p)
      for (int i = 0; i < kBallsPerPath; ++i) {
        Vec2 at = paths[p].At(1 + travelled + static_cast<float>(kBallsPerPath - 1 - i) * kSpacing);
        chains[p][static_cast<std::size_t>(i)]->transform().SetPosition({at.x, at.y, 0});
      }
    const float lanes[2] = {-3.1f, 5.2f}, phases[2] = {0, 5};
    for (int b = 0; b < 2; ++b) {
      float flown = static_cast<float>(frame) * kFlyingSpeed + phases[b];
      float y = std::fmod(flown, 2 * kBoardHalfHeight) - kBoardHalfHeight;
      flying[b]->transform().SetPosition({lanes[b], y, 0});
    }
  }
  void Advance() {
    ++frame;
    Place();
  }
  std::uint64_t Events() const {
    std::uint64_t total = 0;
    for (const Counter* counter : counters) total += counter->enters + counter->exits;
    return total;
  }
};

// The reference: the same step with every pair tested, and the same ordering and delivery.
class AllPairs {
 public:
  explicit AllPairs(eng::World& world) : volumes_(world.FindObjectsOfType<TriggerVolume>()) {}

  void Step() {
    Collect();
    std::sort(found_.begin(), found_.end());
    exits_.clear();
    enters_.clear();
    std::set_difference(pairs_.begin(), pairs_.end(), found_.begin(), found_.end(), std::back_inserter(exits_));
    std::set_difference(found_.begin(), found_.end(), pairs_.begin(), pairs_.end(), std::back_inserter(enters_));
    pairs_.swap(found_);
    for (const Pair& pair : exits_) Deliver(pair, false);
    for (const Pair& pair : enters_) Deliver(pair, true);
  }
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  // Ordered by the lower object's sequence, the higher object's, then the volumes'.
  struct Pair {
    std::uint64_t objectA, objectB, volumeA, volumeB;
    TriggerVolume* a;
    TriggerVolume* b;
    friend bool operator<(const Pair& x, const Pair& y) {
      return std::tie(x.objectA, x.objectB, x.volumeA, x.volumeB) <
             std::tie(y.objectA, y.objectB, y.volumeA, y.volumeB);
    }
  };
  // Centres are read once per step, then every pair is tested.
  void Collect() {
    found_.clear();
    spots_.clear();
    for (TriggerVolume* volume : volumes_) {
      Vec3 c = volume->WorldCenter();
      spots_.push_back({c.x, c.y, volume->radius, &volume->gameObject()});
    }
    const std::size_t n = spots_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Spot& a = spots_[i];
      for (std::size_t j = i + 1; j < n; ++j) {
        const Spot& b = spots_[j];
        float dx = b.x - a.x, dy = b.y - a.y, reach = a.r + b.r;
        if (dx * dx + dy * dy < reach * reach && a.object != b.object)
          found_.push_back(MakePair(volumes_[i], volumes_[j]));
      }
    }
  }
  static Pair MakePair(TriggerVolume* x, TriggerVolume* y) {
    if (y->gameObject().sequence() < x->gameObject().sequence()) std::swap(x, y);
    return {x->gameObject().sequence(), y->gameObject().sequence(), x->sequence(), y->sequence(), x, y};
  }
  static void Deliver(const Pair& pair, bool enter) {
    SceneObject& a = pair.a->gameObject();
    SceneObject& b = pair.b->gameObject();
    for (SceneObject* receiver : {&a, &b})
      for (const auto& component : receiver->components()) {
        SceneObject& other = receiver == &a ? b : a;
        if (enter)
          component->OnTriggerEnter(other);
        else
          component->OnTriggerExit(other);
      }
  }

  struct Spot {
    float x, y, r;
    const SceneObject* object;
  };
  std::vector<TriggerVolume*> volumes_;
  std::vector<Spot> spots_;
  std::vector<Pair> pairs_, found_, exits_, enters_;
};

void RunBoard(benchmark::State& state, Board& board, auto step, auto pairs) {
  for (int i = 0; i < 120; ++i) {  // reach the steady state: pairs found, buffers grown
    board.Advance();
    step();
  }
  std::uint64_t allocations = 0, events = board.Events(), pairTotal = 0;
  for (auto _ : state) {
    board.Advance();  // moving the balls is not part of the step
    std::uint64_t before = bench::g_allocations;
    auto start = std::chrono::steady_clock::now();
    step();
    auto end = std::chrono::steady_clock::now();
    allocations += bench::g_allocations - before;
    pairTotal += pairs();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  auto frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["events/frame"] = static_cast<double>(board.Events() - events) / frames;
  state.counters["pairs"] = static_cast<double>(pairTotal) / frames;
}

void BM_TriggerStep_SortAndSweep(benchmark::State& state) {
  Board board(state.range(0) != 0);
  RunBoard(
      state, board, [&] { board.world.triggers().Step(); }, [&] { return board.world.triggers().pairCount(); });
}

void BM_TriggerStep_AllPairs(benchmark::State& state) {
  Board board(state.range(0) != 0);
  AllPairs reference(board.world);
  RunBoard(
      state, board, [&] { reference.Step(); }, [&] { return reference.pairCount(); });
}

// Both steps must see the same board the same way, or the comparison means nothing.
bool SameResults(bool boundAndCannon) {
  Board sweep(boundAndCannon), brute(boundAndCannon);
  AllPairs reference(brute.world);
  for (int i = 0; i < 3 * kSweepFrames; ++i) {
    sweep.Advance();
    brute.Advance();
    sweep.world.triggers().Step();
    reference.Step();
    if (sweep.world.triggers().pairCount() != reference.pairCount()) return false;
    for (std::size_t c = 0; c < sweep.counters.size(); ++c)
      if (sweep.counters[c]->enters != brute.counters[c]->enters ||
          sweep.counters[c]->exits != brute.counters[c]->exits)
        return false;
  }
  return sweep.Events() > 0;
}

void BM_OverlapPoint(benchmark::State& state) {
  Board board(false);
  board.world.triggers().Step();
  std::vector<TriggerVolume*> found;
  board.world.triggers().OverlapCircle({0, 0}, 10, found);  // the buffer grows once, here
  std::uint64_t allocations = 0;
  float x = -8;
  for (auto _ : state) {
    std::uint64_t before = bench::g_allocations;
    board.world.triggers().OverlapCircle({x, 0.5f}, 0, found);
    allocations += bench::g_allocations - before;
    benchmark::DoNotOptimize(found.data());
    x = x > 8 ? -8 : x + 0.01f;
  }
  state.counters["allocs/query"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TriggerStep_SortAndSweep)
    ->ArgName("bound_and_cannon")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_AllPairs)
    ->ArgName("bound_and_cannon")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!SameResults(false) || !SameResults(true)) {
    std::fprintf(stderr, "bench_triggers: the sweep and the all-pairs step disagree on the board\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
