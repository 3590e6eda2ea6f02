/*
 * Sets wheel playback to the cart's speed over the controller's default speed, zero without a
 * positive default.
 */
#include "core/Pusher.h"

#include "core/SphereController.h"

namespace Brivel {

void Pusher::Update() {
  if (!controller) return;
  float normal = controller->defaultSpeed;
  float rate = normal > 0 ? speed / normal : 0;
  if (anim1) anim1->speed = rate;
  if (anim2) anim2->speed = rate;
}

}  // namespace Brivel
