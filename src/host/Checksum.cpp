#include "host/Checksum.h"

#include <cstdio>

#include "core/GameState.h"
#include "core/Sphere.h"
#include "core/SphereController.h"
#include "match/MainController.h"
#include "match/ScoreNumber.h"
#include "platform/engine/BitCast.h"
#include "platform/engine/World.h"

namespace host {
namespace {

void FoldBall(Fnv1a64& hash, const Brivel::Sphere& ball) {
  hash.I32(static_cast<std::int32_t>(ball.type));
  hash.I32(static_cast<std::int32_t>(ball.status));
  hash.I32(ball.pathIndex);
  eng::Vec3 position = ball.transform().localPosition();
  hash.Float(position.x);
  hash.Float(position.y);
  hash.Float(position.z);
}

// Moving and joining balls stand in their path's list, which is folded already.
bool OffThePaths(const Brivel::Sphere& ball) {
  using Status = Brivel::Sphere::Status;
  return ball.type == Brivel::Sphere::Type::Trace || (ball.status != Status::Moving && ball.status != Status::Joining);
}

}  // namespace

void Fnv1a64::Float(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void StateChecksum::Fold(const eng::World& world, std::uint64_t frame) {
  hash_.U64(frame);
  // Until the match controller has started the level, the shared motion states still hold whatever the
  // previous match left.
  const Brivel::MainController* match = Brivel::MainController::instance;
  if (!match || !match->state) return;
  hash_.U32(static_cast<std::uint32_t>(Brivel::GameState::states.size()));
  for (Brivel::GameState::State state : Brivel::GameState::states) hash_.I32(static_cast<std::int32_t>(state));
  hash_.Byte(Brivel::GameState::pauseByItem ? 1 : 0);
  hash_.I32(Brivel::ScoreNumber::instance ? Brivel::ScoreNumber::instance->Number() : -1);
  for (const Brivel::SphereController* controller : Brivel::SphereController::All()) {
    hash_.I32(controller->index);
    hash_.U32(static_cast<std::uint32_t>(controller->spheres.size()));
    for (const eng::Ref<Brivel::Sphere>& ball : controller->spheres) {
      if (const Brivel::Sphere* live = ball.get())
        FoldBall(hash_, *live);
      else
        hash_.I32(-1);
    }
  }
  // The balls on no path: in the cannon, in flight, exploding, and the runners; those of the active
  // objects tagged as balls, as a search by tag would find them (a ball's object holds one ball).
  for (const Brivel::Sphere* ball : Brivel::Sphere::Listed()) {
    const eng::SceneObject& object = ball->gameObject();
    if (ball->IsAlive() && object.IsAlive() && object.activeInHierarchy() && &object.world() == &world &&
        object.CompareTag("Sphere") && OffThePaths(*ball))
      FoldBall(hash_, *ball);
  }
}

std::string StateChecksum::Hex() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value()));
  return text;
}

}  // namespace host
