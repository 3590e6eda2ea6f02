#include "platform/services/Vibrator.h"

#include <string>

namespace eng {
namespace {
// Not owned: it must stay alive until another is set.
Vibrator* g_vibrator = nullptr;
}

Vibrator& Vibrator::Instance() {
  static LoggingVibrator standIn;
  return g_vibrator ? *g_vibrator : standIn;
}

void Vibrator::SetInstance(Vibrator* vibrator) { g_vibrator = vibrator; }

void LoggingVibrator::Vibrate(std::int32_t milliseconds) {
  log_.Record("vibrator: vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace eng
