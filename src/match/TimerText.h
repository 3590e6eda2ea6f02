#pragma once
// The match clock: shows a time of whole seconds, counting up, or down to zero, which ends the match.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Brivel {

class TimerText : public eng::Component {
 public:
  bool countUp = true;
  bool runOnStart = false;
  int timeValue = 0;  // seconds
  bool showHour = false;
  bool showMinute = true;
  bool showSecond = true;
  std::function<void()> onCountDownComplete;
  bool isRunning = false;

  void Start() override;
  void Run();
  // Ends the match when it is still being played.
  void Stop();
  void SetTime(int value);

  // The shown text of a time in seconds under the field switches.
  std::string Format(int seconds) const;

 private:
  eng::Routine Tick();
  void ShowTime();
  eng::RoutineId routine_ = 0;
};

}  // namespace Brivel
