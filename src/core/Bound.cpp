/*
 * Turns a Flying ball's exit from the trigger into its destruction and one EndFlying; other
 * objects pass unaffected.
 */
#include "core/Bound.h"

#include "core/GameState.h"
#include "core/Sphere.h"
#include "platform/engine/SceneObject.h"

namespace Brivel {

void Bound::OnTriggerExit(eng::SceneObject& other) {
  Sphere* ball = other.GetComponent<Sphere>();
  if (!ball || ball->status != Sphere::Status::Flying) return;
  ball->MyDestroy();
  GameState::EndFlying();
}

}  // namespace Brivel
