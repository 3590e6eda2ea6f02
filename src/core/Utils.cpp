#include "core/Utils.h"

#include "core/Sphere.h"

namespace Brivel {

bool Utils::IsNormalBall(const Sphere& sphere) {
  int value = static_cast<int>(sphere.type);
  return value >= static_cast<int>(BallType::Sphere1) && value <= static_cast<int>(BallType::Sphere5);
}

}  // namespace Brivel
