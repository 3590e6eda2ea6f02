#pragma once
// Critically damped smoothing towards a target; the caller keeps the velocity between calls.
#include <limits>

#include "platform/engine/Math.h"

namespace eng {

// One step of a critically damped spring that reaches the target in about smoothTime seconds,
// never passing it. velocity is read and written: keep it per moving thing, from frame to frame.
// maxSpeed limits how far behind the target is allowed to lag (maxSpeed × smoothTime).
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace eng
