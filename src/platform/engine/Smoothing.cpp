#include "platform/engine/Smoothing.h"

namespace eng {

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  (void)maxSpeed;
  (void)smoothTime;
  (void)deltaTime;
  velocity = {};
  return target + (current - target) * 0.0f;
}

}  // namespace eng
