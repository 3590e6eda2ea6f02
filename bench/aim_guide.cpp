// The aim guide's prediction on a shipped level's board in play (level 5 after ten seconds, the view's
// chains rolled in), aimed at each chain ball in turn: what a frame of hovering adds to the window's step.
//
// Target: a few microseconds a prediction, well under the 30 us a full board's frame takes.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "core/SphereController.h"
#include "host/MatchSession.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "shooter/AimGuide.h"
#include "shooter/BallShooter.h"

namespace {

void BM_PredictAShot(benchmark::State& state) {
  eng::MemoryStore store;
  eng::HeadlessDriver driver;
  host::MatchSettings settings = host::LevelMatchSettings(5, 7, 0, store);
  settings.bot = host::BotKind::None;
  settings.player = true;
  std::optional<host::MatchSession> session(std::in_place, settings, driver);
  for (int frame = 0; frame < 600; ++frame) session->Step();
  std::vector<eng::Vec3> aims;
  for (Brivel::SphereController* controller : Brivel::SphereController::All())
    for (const auto& ball : controller->spheres)
      if (ball) aims.push_back(ball->transform().position());
  if (aims.empty()) {
    state.SkipWithError("no chain ball on the board");
    return;
  }
  const Brivel::BallShooter& shooter = *Brivel::BallShooter::instance;
  std::size_t next = 0, marked = 0;
  for (auto _ : state) {
    Brivel::AimPrediction shot = Brivel::AimGuide::Predict(shooter, aims[next]);
    marked += shot.target != nullptr;
    benchmark::DoNotOptimize(shot);
    next = (next + 1) % aims.size();
  }
  state.counters["balls"] = static_cast<double>(aims.size());
  state.counters["marked_share"] = static_cast<double>(marked) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PredictAShot);

}  // namespace

BENCHMARK_MAIN();
