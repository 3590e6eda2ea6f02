#pragma once
// The pusher element at the rear of a wave: a cart that faces along the path and turns two wheels.
#include "core/Sphere.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"

namespace Brivel {

class Pusher : public Sphere {
 public:
  eng::Ref<eng::Animator> anim1;  // wheel "Wheel1"
  eng::Ref<eng::Animator> anim2;  // wheel "Wheel2"

  // In place of a ball's own step: the wheels turn at a rate proportional to the cart's speed.
  void Update() override;
  using Sphere::UpdateRotation;
  // A cart does not roll; it faces the waypoint ahead of it.
  void UpdateRotation(float speed) override;
};

}  // namespace Brivel
