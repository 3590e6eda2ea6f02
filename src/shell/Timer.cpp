/*
 * Turns a delayed task into a routine started on its owner. The game-time and real-time forms
 * differ only in how they wait.
 */
#include "shell/Timer.h"

#include <stdexcept>

namespace Brivel {

eng::Component* Timer::behaviour = nullptr;

namespace {

void StartOn(eng::Component* owner, eng::Routine routine) {
  if (!owner) throw std::invalid_argument("Timer: a task needs an owner component");
  Timer::behaviour = owner;
  Timer::behaviour->StartRoutine(std::move(routine));
}

void RunTask(const Timer::Task& task) {
  // An empty task is noticed only after the wait, so this throws inside the routine and not in the
  // schedule call.
  if (!task) throw std::logic_error("Timer: the scheduled task is missing");
  task();
}

}  // namespace

void Timer::Schedule(eng::Component* owner, float delay, Task task) { StartOn(owner, DoTask(std::move(task), delay)); }

void Timer::ScheduleRT(eng::Component* owner, float delay, Task task) {
  StartOn(owner, DoTaskRT(std::move(task), delay));
}

// The task is taken by value because the coroutine must own it across the wait; a reference could
// dangle by then.
eng::Routine Timer::DoTask(Task task, float delay) {
  // A zero delay still waits for the next frame, so the task does not run inside the call that
  // scheduled it.
  if (delay == 0.0f)
    co_await eng::NextFrame();
  else
    co_await eng::WaitSeconds(delay);
  RunTask(task);
}

eng::Routine Timer::DoTaskRT(Task task, float delay) {
  if (delay == 0.0f)
    co_await eng::NextFrame();
  else
    co_await eng::WaitRealSeconds(delay);
  RunTask(task);
}

}  // namespace Brivel
