// The rain of bombs and the visible balls it aims at; members of the scene's template holder.
#include "shooter/RainBomb.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/MatchDraws.h"
#include "core/MonoUtils.h"
#include "core/SphereController.h"
#include "match/MainController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/KeptBuffer.h"
#include "platform/engine/World.h"
#include "shell/Sound.h"

namespace Brivel {
namespace {

constexpr int kMaxBombs = 6;
constexpr float kDropGapSeconds = 0.6f;
constexpr float kFallSeconds = 0.7f;
constexpr eng::Vec3 kDropOffset{-3, 8, -4};  // where a bomb starts, from its target
constexpr std::size_t kPositionsRoom = 128;

eng::Vec3 PickTarget(const std::vector<eng::Vec3>& positions) {
  eng::RandomSource& source = MatchDraws::Specials();
  float v = source.RandomValue();
  // Six chances in ten aim at the fifth or sixth ball from the front, when there are so many.
  if (std::floor(10 * v) <= 5 && positions.size() >= 6)
    return positions[static_cast<std::size_t>(4 + source.RandomRange(0, 2))];
  if (positions.size() == 2) return positions[0];
  // Any but the last.
  int choices = static_cast<int>(positions.size()) - 1;
  return positions[static_cast<std::size_t>(source.RandomRange(0, choices))];
}

void DropBomb(eng::World& world, const std::string& bombTemplate, eng::Vec3 target) {
  eng::SceneObject& object = world.Instantiate(bombTemplate, target + kDropOffset);
  Sound::Play(Sound::Others::FireBall, 0.5f);
  GameState::BeginFlying();
  eng::Ref<Sphere> bomb = object.GetComponent<Sphere>();
  // A bomb that struck a ball on its last frame of falling has ended its flight already.
  world.tweens().MoveTo(object, target, {.time = kFallSeconds, .onComplete = [bomb] {
                                           if (bomb && bomb->status == Sphere::Status::Flying) bomb->OnEndFlying();
                                         }});
}

// The balls inside the main camera's view, front of the chains first, the paths in turn at each place.
template <class Visit>
void ForEachBallOnScreen(Visit visit) {
  eng::Camera* camera = eng::Camera::main();
  MainController* match = MainController::instance;
  if (!camera || !match) return;
  const auto& chains = match->sphereControllers;
  std::size_t n = 0;
  for (const auto& chain : chains)
    if (chain) n = std::max(n, chain->spheres.size());
  float halfWidth = camera->halfWidth(), halfHeight = camera->halfHeight();
  for (std::size_t i = 0; i < n; ++i) {
    for (const auto& chain : chains) {
      if (!chain || i >= chain->spheres.size() || !chain->spheres[i]) continue;
      eng::Vec3 at = chain->spheres[i]->transform().position();
      if (std::fabs(at.x) < halfWidth && std::fabs(at.y) < halfHeight) visit(at);
    }
  }
}

}  // namespace

std::vector<eng::Vec3> GetBallPositions() {
  std::vector<eng::Vec3> positions;
  CollectBallPositions(positions);
  return positions;
}

void CollectBallPositions(std::vector<eng::Vec3>& positions) {
  positions.clear();
  ForEachBallOnScreen([&positions](eng::Vec3 at) { positions.push_back(at); });
}

std::size_t CountBallsOnScreen() {
  std::size_t count = 0;
  ForEachBallOnScreen([&count](eng::Vec3) { ++count; });
  return count;
}

eng::Routine RainBomb(MonoUtils& templates) {
  float lastDropTime = 0;
  // Held across the waits; rains may overlap, so each has its own.
  eng::KeptBuffer<eng::Vec3, struct RainPositions> kept(kPositionsRoom);
  std::vector<eng::Vec3>& positions = kept.items;
  for (int dropped = 0; dropped < kMaxBombs; ++dropped) {
    CollectBallPositions(positions);
    if (positions.size() <= 1) co_return;
    co_await eng::WaitUntil(
        [&lastDropTime] { return GameState::IsNormal() && eng::Time::time() - lastDropTime >= kDropGapSeconds; });
    DropBomb(templates.world(), templates.rainBomb, PickTarget(positions));
    lastDropTime = eng::Time::time();
  }
}

}  // namespace Brivel
