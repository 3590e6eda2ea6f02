#include "core/Pusher.h"

#include "core/SphereController.h"
#include "platform/engine/PortableMath.h"

namespace Brivel {

void Pusher::Update() {
  if (!controller) return;
  float normal = controller->defaultSpeed;
  float rate = normal > 0 ? speed / normal : 0;
  if (anim1) anim1->speed = rate;
  if (anim2) anim2->speed = rate;
}

void Pusher::UpdateRotation(float) {
  if (!controller) return;
  const auto& waypoints = Waypoints();
  if (pathIndex < 0 || pathIndex + 1 >= static_cast<int>(waypoints.size())) return;
  eng::Vec3 toward = waypoints[static_cast<std::size_t>(pathIndex + 1)] - transform().position();
  transform().SetEulerAngles({0, 0, eng::Atan2(toward.y, toward.x) * eng::kRadToDeg - 90});
}

}  // namespace Brivel
