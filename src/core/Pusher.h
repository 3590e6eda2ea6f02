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

  void UpdateRotation(float speed) override;
};

}  // namespace Brivel
