#pragma once
// The phone's vibrator.
#include <cstdint>

#include "platform/services/RequestLog.h"

namespace eng {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate(std::int32_t milliseconds) = 0;

  // The vibrator the game talks to: the one set, else a logging stand-in. Null restores the stand-in.
  static Vibrator& Instance();
  static void SetInstance(Vibrator* vibrator);
};

class LoggingVibrator final : public Vibrator {
 public:
  void Vibrate(std::int32_t milliseconds) override;
  const std::vector<std::string>& Requests() const { return log_.Requests(); }

 private:
  RequestLog log_;
};

}  // namespace eng
