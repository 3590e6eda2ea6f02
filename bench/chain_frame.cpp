// One frame of a full board: two paths of 150 chain balls each (five waves of 29 balls and a pusher,
// joined into one chain), the two runners, and two fired balls in flight. The board is laid, then left
// to roll for five seconds so that every ball has started and the spawner has finished; the frames
// measured create and destroy nothing.
//
// Targets: at most 30 us per frame; no heap allocation in such a frame (allocs_per_frame, counted by
// the global operator new replaced below).
//
// Instructions per frame, which repeat where times do not: run it under valgrind --tool=callgrind with
// --toggle-collect='(anonymous namespace)::FullBoard::FullBoard()' --collect-atstart=yes (in that
// order), which leaves the laying of the boards out; World::Step's inclusive count divided by its calls
// from BM_ChainFrame is then a frame's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CountingAllocator.h"
#include "content/templates/BallTemplates.h"
#include "core/GameState.h"
#include "core/MatchDraws.h"
#include "core/MonoUtils.h"
#include "core/Sphere.h"
#include "core/SphereController.h"
#include "host/Installation.h"
#include "platform/engine/World.h"
#include "platform/tournament/TournamentPlatform.h"

namespace {

using Brivel::Sphere;
using Brivel::SphereController;
using eng::Vec3;

constexpr int kBallsPerPath = 150;
constexpr int kWaveLength = 30;
constexpr int kRows = 40;  // a serpentine of 40 rows of 10 units: 400 units of path
constexpr float kRowLength = 10;

class FixedRandom final : public eng::TournamentPlatform {
 public:
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t) override {}
  float RandomValue() override { return 0.37f; }
};

std::vector<Vec3> Serpentine(float y0) {
  std::vector<Vec3> points;
  for (int row = 0; row < kRows; ++row) {
    float y = y0 + static_cast<float>(row);
    bool rightward = row % 2 == 0;
    points.push_back({rightward ? 0 : kRowLength, y, 0});
    points.push_back({rightward ? kRowLength : 0, y, 0});
  }
  return points;
}

class FullBoard {
 public:
  FullBoard() {
    Brivel::Attacks level;
    level.speed = 0.5f;
    level.numPaths = 2;
    level.quad = "Quad_Meadow";
    level.paths = {"Serpentines", {Serpentine(0), Serpentine(60)}};
    SphereController::attacks = level;
    SphereController::SetShuffleSeed(1);
    content::RegisterBallTemplates(world);
    content::FillBallRegistry(world.CreateObject("MonoUtils").AddComponent<Brivel::MonoUtils>());
    eng::SceneObject& chains = world.CreateObject("SphereControllers");
    for (int path = 0; path < 2; ++path) {
      auto& controller = chains.AddComponent<SphereController>();
      controller.index = path;
      controller.leaderBeginSpeed = 3;
    }
    world.Instantiate("Bound");
    world.Step();  // the controllers set up the level
    for (SphereController* controller : SphereController::All()) Lay(*controller);
    Fire({-20, 30, 0}, {-1, 0.2f, 0});
    Fire({30, 30, 0}, {1, -0.1f, 0});
    for (int frame = 0; frame < 300; ++frame) world.Step();
  }
  eng::World world;

 private:
  // One chain, its head 120 units along the path; the followers take their places on the first frame.
  void Lay(SphereController& controller) {
    for (int i = 0; i < kBallsPerPath; ++i) {
      bool pusher = i % kWaveLength == kWaveLength - 1;
      auto type = pusher ? Sphere::Type::Pusher : static_cast<Sphere::Type>((i / 2) % Brivel::kColorCount);
      Sphere& ball = controller.Spawn(i == 0, type);
      if (i == 0) {
        ball.pathIndex = 120;
        ball.transform().SetPosition(controller.Waypoints()[120]);
        ball.speed = controller.defaultSpeed;
      }
    }
  }

  // Far outside the board and flying away from it, so that they stay in flight.
  void Fire(Vec3 from, Vec3 direction) {
    Sphere& ball = SphereController::Spawn(Sphere::Type::Sphere1, Brivel::MatchDraws::Cannon());
    ball.transform().SetPosition(from);
    ball.flyingDirection = direction.Normalized();
    ball.Fly();
  }

  FixedRandom random_;
  host::Installation installation_{{.platform = &random_}};
};

// Left to roll long enough, the chains reach the hole and the board empties: a fresh board is laid,
// untimed, well before that, so every frame measured is one of a full board.
constexpr std::int64_t kFramesPerBoard = 20000;

void BM_ChainFrame(benchmark::State& state) {
  auto board = std::make_unique<FullBoard>();
  std::size_t objects = board->world.objectCount();
  std::uint64_t allocations = 0, counted = bench::g_allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (++frames % kFramesPerBoard == 0) {
      state.PauseTiming();
      allocations += bench::g_allocations - counted;
      board.reset();
      board = std::make_unique<FullBoard>();
      counted = bench::g_allocations;
      state.ResumeTiming();
    }
    board->world.Step();
  }
  allocations += bench::g_allocations - counted;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["objects_changed"] = static_cast<double>(board->world.objectCount()) - static_cast<double>(objects);
  state.counters["balls"] = static_cast<double>(SphereController::TotalBalls());
}
BENCHMARK(BM_ChainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
