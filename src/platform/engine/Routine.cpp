/*
 * Runs nested routines as one chain sharing a single state, whose leaf is the innermost routine.
 * Awaiting a child moves leaf down to it and starts it at once; its end moves leaf back to the
 * parent. A wait condition records itself and the current frame in that state.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/RoutineState.h"
#include "platform/engine/World.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  child.state->leaf = handle_;
  return handle_;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finishing) noexcept {
  promise_type& promise = finishing.promise();
  RoutineState* state = promise.state;
  // After an error the parent is not resumed: the whole chain stops here and counts as finished.
  if (promise.continuation && !state->failed) {
    state->leaf = promise.continuation;
    return promise.continuation;
  }
  state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
  }
  Log::Error("a routine stopped with an error: " + what);
  state->failed = true;
}

void WaitCondition::await_suspend(Routine::Handle routine) {
  RoutineState& state = *routine.promise().state;
  OnSuspend(*state.world);
  // A condition written inside co_await is a temporary in the suspended frame, so this pointer
  // holds only until the routine resumes.
  state.wait = this;
  state.suspendFrame = state.world->frameCount();
}

void WaitSeconds::OnSuspend(const World& world) { start_ = world.time(); }
void WaitRealSeconds::OnSuspend(const World& world) { start_ = world.realTime(); }

// Clocks add up float steps; the tolerance keeps a wait of exactly N steps from slipping a frame.
constexpr double kClockTolerance = 1e-6;

// With 0.4999995 s elapsed, a 0.5 s wait is already over.
bool WaitSeconds::Ready(const World& world) const { return world.time() - start_ + kClockTolerance >= seconds_; }

bool WaitRealSeconds::Ready(const World& world) const {
  return world.realTime() - start_ + kClockTolerance >= seconds_;
}

}  // namespace eng
