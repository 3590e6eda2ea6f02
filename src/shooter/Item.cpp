/*
 * An item stays on the board for ten seconds unless a flying ball touches it first. The trigger
 * handler stores that ball and then calls the virtual DoTask, so the overrides can read
 * flyingSphere. They schedule the item's removal through the base step and then apply their own
 * effect, most of them only for a normal ball.
 */
#include "shooter/Item.h"

#include <vector>

#include "core/GameState.h"
#include "core/MonoUtils.h"
#include "core/Utils.h"
#include "match/MainController.h"
#include "match/SpawnAndMoveObjects.h"
#include "platform/engine/World.h"
#include "shooter/BallShooter.h"

namespace Brivel {

void Item::Start() { world().Destroy(gameObject(), kLifeSeconds); }

void Item::OnTriggerEnter(eng::SceneObject& other) {
  if (!other.CompareTag("Sphere")) return;
  Sphere* ball = other.GetComponent<Sphere>();
  // Only a ball in flight counts as a hit; one in another status passes over the item without
  // using it up.
  if (!ball || ball->status != Sphere::Status::Flying) return;
  flyingSphere = ball;
  DoTask();
}

void Item::DoTask() { world().Destroy(gameObject(), kRemoveSeconds); }

bool Item::HitByNormalBall() const { return flyingSphere && Utils::IsNormalBall(*flyingSphere); }

void Item::Swallow() {
  GameState::EndFlying();
  if (flyingSphere) flyingSphere->MyDestroy();
}

// The shooter's scheduled step closes the flight of the ball these three swallow.
void ItemBomb::DoTask() {
  Item::DoTask();
  // Removal is already scheduled here, so a special ball uses up the item without any effect.
  if (!HitByNormalBall() || !BallShooter::instance) return;
  BallShooter::instance->CreateBomb();
  flyingSphere->MyDestroy();
}

void ItemColor::DoTask() {
  Item::DoTask();
  if (!HitByNormalBall() || !BallShooter::instance) return;
  BallShooter::instance->CreateColor();
  flyingSphere->MyDestroy();
}

void ItemMultiColor::DoTask() {
  Item::DoTask();
  if (!HitByNormalBall() || !BallShooter::instance) return;
  BallShooter::instance->CreateMultiColors();
  flyingSphere->MyDestroy();
}

void ItemBackward::DoTask() {
  Item::DoTask();
  if (HitByNormalBall()) Swallow();
}

void ItemRainBomb::DoTask() {
  Item::DoTask();
  if (HitByNormalBall()) Swallow();
}

void ItemPause::DoTask() {
  Item::DoTask();
  if (MainController::instance) MainController::instance->PauseByItem();
  // Not gated by HitByNormalBall, so a special ball ends here too.
  Swallow();
}

// The ball keeps its flight open: it flies on and may still join a chain, which closes it.
void ItemCoin::DoTask() {
  Item::DoTask();
  MainController* match = MainController::instance;
  auto* flight = match ? match->GetComponent<SpawnAndMoveObjects>() : nullptr;
  if (!flight) return;
  eng::Vec3 from = transform().position();
  // Without a coin target the flight ends where it starts.
  eng::Vec3 to = from;
  if (MonoUtils::instance && MonoUtils::instance->coinMoveTarget)
    to = MonoUtils::instance->coinMoveTarget->transform().position();
  constexpr eng::Vec3 kFront{0, 0, 1};  // in front of the board
  eng::Vec3 control = MainController::FlightControlPoint(from, to);
  // Lowers z by 1 on all three points, so a path at z 0 runs at -1.
  flight->SetWaypoints({from - kFront, control - kFront, to - kFront});
  flight->StartRoutine(flight->DoTask());
}

}  // namespace Brivel
