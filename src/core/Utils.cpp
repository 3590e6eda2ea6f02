/*
 * Sorts balls into kinds by their type value and keeps per-player counts, flags and one time stamp
 * through CProtectedPrefs. Each getter and its setter share a PrefKeys entry, so they must change
 * together, and the getter supplies the value for an entry never written. Only ChangeBoosterNumber
 * raises the event; a direct SetBoosterNumber is silent.
 */
#include "core/Utils.h"

#include "core/Sphere.h"

namespace Brivel {

// A range test on the enum's numeric values, so no other kind may be placed between Sphere1 and
// Sphere5.
bool Utils::IsNormalBall(const Sphere& sphere) {
  int value = static_cast<int>(sphere.type);
  return value >= static_cast<int>(BallType::Sphere1) && value <= static_cast<int>(BallType::Sphere5);
}

}  // namespace Brivel

#include <string>

#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"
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

int Utils::GetBoosterNumber(int boosterId) { return CProtectedPrefs::GetInt(PrefKeys::BoosterNumber(boosterId), 2); }

void Utils::SetBoosterNumber(int boosterId, int count) {
  CProtectedPrefs::SetInt(PrefKeys::BoosterNumber(boosterId), count);
}

// With nothing stored, a change of -1 stores 1, because the read falls back to 2. The event
// follows the write, so a handler that reads the count gets the new one.
void Utils::ChangeBoosterNumber(int boosterId, int change) {
  SetBoosterNumber(boosterId, GetBoosterNumber(boosterId) + change);
  onBoosterNumberChanged.Invoke(boosterId);
}

void Utils::IncreaseNumAttempts(int level) {
  CProtectedPrefs::SetInt(PrefKeys::NumAttempts(level), GetNumAttempts(level) + 1);
}
int Utils::GetNumAttempts(int level) { return CProtectedPrefs::GetInt(PrefKeys::NumAttempts(level), 0); }
void Utils::ShowTip(int level) { CProtectedPrefs::SetBool(PrefKeys::TipShown(level), true); }
bool Utils::IsTipShown(int level) { return CProtectedPrefs::GetBool(PrefKeys::TipShown(level), false); }

void Utils::SetAskRateTime() { CProtectedPrefs::SetDouble(PrefKeys::ASK_RATE_TIME, CUtils::GetCurrentTime()); }
double Utils::GetAskRateTime() { return CProtectedPrefs::GetDouble(PrefKeys::ASK_RATE_TIME, 0.0); }

}  // namespace Brivel
