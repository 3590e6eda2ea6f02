#include "platform/engine/Math.h"

#include "platform/engine/BitCast.h"

namespace eng {

Quat Quat::Euler(Vec3 degrees) {
  // A turn in the play plane (x and y exactly +0): the two turns left out are exactly the identity.
  if (std::bit_cast<std::uint32_t>(degrees.x) == 0 && std::bit_cast<std::uint32_t>(degrees.y) == 0)
    return Quat{} * AngleAxis(degrees.z, {0, 0, 1});
  return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

namespace {
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}
}  // namespace

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  sinX = sinX > 1 ? 1 : (sinX < -1 ? -1 : sinX);
  float ex = Asin(sinX);
  float ey, ez;
  if (std::fabs(sinX) < 0.9999f) {
    ey = Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {  // gimbal lock: fold the z turn into y
    ey = Atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

}  // namespace eng
