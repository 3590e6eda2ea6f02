/*
 * Forwards single vibrations to the platform service and writes patterns and cancels to the log.
 * The player's switch is stored as 1 or 0, and the vibrate calls do not look at it, so checking
 * IsOn is left to the caller.
 */
#include "shell/Vibration.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/Vibrator.h"
#include "platform/store/KeyValueStore.h"
#include "progress/CProtectedPrefs.h"
#include "progress/PrefKeys.h"

namespace Brivel {

void vibration::Vibrate() { Vibrate(kDefaultMilliseconds); }

void vibration::Vibrate(std::int64_t milliseconds) {
  // The service takes 32 bits, so the length is limited before the cast: -5 becomes 0, and
  // 3000000000 becomes 2147483647 instead of wrapping.
  eng::Vibrator::Instance().Vibrate(static_cast<std::int32_t>(std::clamp<std::int64_t>(milliseconds, 0, INT32_MAX)));
}

void vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  std::string line = "vibrator: vibrate pattern";
  for (std::int64_t length : pattern) line += " " + std::to_string(length);
  eng::Log::Info(line + " repeat " + std::to_string(repeat));
}

void vibration::Cancel() { eng::Log::Info("vibrator: cancel"); }

bool vibration::IsOn() {
  return CProtectedPrefs::HasStore() && CProtectedPrefs::Store().GetInt(PrefKeys::VIBRO, 0) == 1;
}
bool vibration::ToggleShowsOn() { return CProtectedPrefs::Store().GetInt(PrefKeys::VIBRO, 1) == 1; }
void vibration::SetOn(bool on) { CProtectedPrefs::Store().SetInt(PrefKeys::VIBRO, on ? 1 : 0); }

}  // namespace Brivel
