/*
 * Counts whole seconds in a routine and redraws them as text. Run starts Tick, which shows the
 * time, waits a second and steps it; Stop ends the routine and, with it, a match still in play.
 * isRunning keeps a second Run from starting another Tick and lets the loop end.
 */
#include "match/TimerText.h"

#include <algorithm>
#include <cstdio>

#include "match/MainController.h"
#include "shell/Texts.h"

namespace Brivel {

namespace {
std::string TwoFields(int a, int b) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", a, b);
  return text;
}
}  // namespace

// Fields beyond the shown ones are dropped, as a duration's components are: 3725 s without hours
// shows 02:05.
std::string TimerText::Format(int seconds) const {
  int hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60, secs = seconds % 60;
  // Hours need both showHour and showMinute; otherwise minutes and seconds appear, whatever
  // showSecond says.
  if (!(showHour && showMinute)) return TwoFields(minutes, secs);
  if (!showSecond) return TwoFields(hours, minutes);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
  return text;
}

void TimerText::Start() {
  ShowTime();
  if (runOnStart) Run();
}

void TimerText::Run() {
  if (isRunning) return;
  isRunning = true;
  routine_ = StartRoutine(Tick());
}

void TimerText::Stop() {
  isRunning = false;
  if (routine_) StopRoutine(routine_);
  routine_ = 0;
  MainController* match = MainController::instance;
  if (match && match->status == MainController::Status::Playing) match->OnComplete();
}

void TimerText::SetTime(int value) {
  timeValue = std::max(value, 0);
  ShowTime();
}

void TimerText::ShowTime() { SetText(gameObject(), Format(timeValue)); }

eng::Routine TimerText::Tick() {
  while (isRunning) {
    ShowTime();
    co_await eng::WaitSeconds(1);
    if (countUp) {
      ++timeValue;
    } else if (timeValue == 0) {
      // Zero stays on show for a full second first, so a countdown from 3 completes after 4 s.
      if (onCountDownComplete) onCountDownComplete();
      Stop();
    } else {
      --timeValue;
    }
  }
}

}  // namespace Brivel
