#include "core/Utils.h"

#include "core/Sphere.h"

namespace Brivel {

bool Utils::IsNormalBall(const Sphere& sphere) {
  int value = static_cast<int>(sphere.type);
  return value >= static_cast<int>(BallType::Sphere1) && value <= static_cast<int>(BallType::Sphere5);
}

}  // namespace Brivel

#include <string>

#include "progress/CProtectedPrefs.h"
#include "shell/CUtils.h"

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
std::string AttemptsKey(int level) { return "num_attempt_level_" + std::to_string(level); }
std::string TipKey(int level) { return "show_tip_level_" + std::to_string(level); }
constexpr const char* ASK_RATE_TIME = "ask_rate_time";
}  // namespace

int Utils::GetBoosterNumber(int boosterId) { return CProtectedPrefs::GetInt(BoosterKey(boosterId), 2); }

void Utils::SetBoosterNumber(int boosterId, int count) { CProtectedPrefs::SetInt(BoosterKey(boosterId), count); }

void Utils::ChangeBoosterNumber(int boosterId, int change) {
  SetBoosterNumber(boosterId, GetBoosterNumber(boosterId) + change);
  onBoosterNumberChanged.Invoke(boosterId);
}

void Utils::IncreaseNumAttempts(int level) { CProtectedPrefs::SetInt(AttemptsKey(level), GetNumAttempts(level) + 1); }
int Utils::GetNumAttempts(int level) { return CProtectedPrefs::GetInt(AttemptsKey(level), 0); }
void Utils::ShowTip(int level) { CProtectedPrefs::SetBool(TipKey(level), true); }
bool Utils::IsTipShown(int level) { return CProtectedPrefs::GetBool(TipKey(level), false); }

void Utils::SetAskRateTime() { CProtectedPrefs::SetDouble(ASK_RATE_TIME, CUtils::GetCurrentTime()); }
double Utils::GetAskRateTime() { return CProtectedPrefs::GetDouble(ASK_RATE_TIME, 0.0); }

}  // namespace Brivel
