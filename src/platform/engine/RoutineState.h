#pragma once
// Book-keeping of one running routine and of one timed call (engine internal).
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/engine/Coroutine.h"
#include "platform/engine/KeptStorage.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {

struct RoutineState {
  static void* operator new(std::size_t size) { return TakeKeptBlock(size); }
  static void operator delete(void* state, std::size_t size) noexcept { KeepBlock(state, size); }

  World* world = nullptr;
  Component* owner = nullptr;
  RoutineId id = 0;
  Routine::Handle top;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  const WaitCondition* wait = nullptr;
  std::uint64_t suspendFrame = 0;
  bool running = false;
  bool killed = false;
  bool finished = false;
  bool failed = false;
  bool dropped = false;  // its frames are destroyed; the entry waits to be removed
};

struct TimedCall {
  static void* operator new(std::size_t size) { return TakeKeptBlock(size); }
  static void operator delete(void* call, std::size_t size) noexcept { KeepBlock(call, size); }

  Component* owner = nullptr;
  std::function<void()> call;
  double due = 0;
  float rate = -1;  // < 0: once
  std::uint64_t scheduledFrame = 0;
  bool done = false;
};

}  // namespace eng
