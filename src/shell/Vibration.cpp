#include "shell/Vibration.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/Vibrator.h"

namespace Brivel {

void vibration::Vibrate() { Vibrate(kDefaultMilliseconds); }

void vibration::Vibrate(std::int64_t milliseconds) {
  eng::Vibrator::Instance().Vibrate(static_cast<std::int32_t>(std::clamp<std::int64_t>(milliseconds, 0, INT32_MAX)));
}

void vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  std::string line = "vibrator: vibrate pattern";
  for (std::int64_t length : pattern) line += " " + std::to_string(length);
  eng::Log::Info(line + " repeat " + std::to_string(repeat));
}

void vibration::Cancel() { eng::Log::Info("vibrator: cancel"); }

}  // namespace Brivel
