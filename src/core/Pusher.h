#pragma once
// The pusher element at the rear of a wave: a cart that faces along the path and turns two wheels.
#include "core/Sphere.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"

namespace Brivel {

class Pusher : public Sphere {
 public:
  Pusher() : Sphere(FacesAhead{}) {}

  eng::Ref<eng::Animator> anim1;  // wheel "Wheel1"
  eng::Ref<eng::Animator> anim2;  // wheel "Wheel2"

  // In place of a ball's own step: the wheels turn at a rate proportional to the cart's speed.
  void Update() override;
};

}  // namespace Brivel
