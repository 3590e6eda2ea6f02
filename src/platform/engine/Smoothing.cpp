#include "platform/engine/Smoothing.h"

#include <algorithm>

namespace eng {

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // A close fit to exp(-x) that stays stable for large steps.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);

  Vec3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  if (change.SqrLength() > maxChange * maxChange) change = change.Normalized() * maxChange;
  Vec3 goal = current - change;

  Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vec3 output = goal + (change + temp) * decay;

  // Passing the target would mean overshooting it: stop on it instead.
  if (deltaTime > 0 && Dot(target - current, output - target) > 0) {
    output = target;
    velocity = {};
  }
  return output;
}

}  // namespace eng
