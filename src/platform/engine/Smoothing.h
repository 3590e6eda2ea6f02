#pragma once
// Critically damped smoothing towards a target; the caller keeps the velocity between calls.
#include <limits>

#include "platform/engine/Math.h"

namespace eng {

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace eng
