#include "core/Utils.h"

#include "core/Sphere.h"

namespace Brivel {

bool Utils::IsNormalBall(const Sphere& sphere) {
  int value = static_cast<int>(sphere.type);
  return value >= static_cast<int>(BallType::Sphere1) && value <= static_cast<int>(BallType::Sphere5);
}

}  // namespace Brivel

#include <string>

#include "progress/CPlayerPrefs.h"

namespace Brivel {

bool Utils::IsSpecialBall(const Sphere& sphere) {
  switch (sphere.type) {
    case Sphere::Type::MultiColor:
    case Sphere::Type::Bomb:
    case Sphere::Type::Color:
    case Sphere::Type::Hidden:
      return true;
    default:
      return false;
  }
}

namespace {
std::string BoosterKey(int boosterId) { return "booster_" + std::to_string(boosterId) + "_number"; }
}  // namespace

int Utils::GetBoosterNumber(int boosterId) { return CPlayerPrefs::GetInt(BoosterKey(boosterId), 2); }

void Utils::SetBoosterNumber(int boosterId, int count) { CPlayerPrefs::SetInt(BoosterKey(boosterId), count); }

void Utils::ChangeBoosterNumber(int boosterId, int change) {
  SetBoosterNumber(boosterId, GetBoosterNumber(boosterId) + change);
  auto listeners = onBoosterNumberChanged;  // a listener may unsubscribe while it is called
  for (auto& listener : listeners)
    if (listener) listener(boosterId);
}

}  // namespace Brivel
