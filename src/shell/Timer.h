#pragma once
// Deferred work: run a task once after a delay of game or real time, on behalf of an owner.
// There is no cancel: a pending task goes away with its owner.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Brivel {

class Timer {
 public:
  using Task = std::function<void()>;

  // The owner of the most recent schedule call.
  static eng::Component* behaviour;

  static void Schedule(eng::Component* owner, float delay, Task task);
  static void ScheduleRT(eng::Component* owner, float delay, Task task);
  // The waiting routine of a task, not yet started.
  static eng::Routine DoTask(Task task, float delay);
  static eng::Routine DoTaskRT(Task task, float delay);
};

}  // namespace Brivel
