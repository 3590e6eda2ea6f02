#pragma once
// Waiting routines: C++20 coroutines owned by a component and resumed by the world once per frame.
//
//   eng::Routine Spawn() {
//     co_await eng::WaitSeconds(0.5f);
//     co_await eng::WaitUntil([&] { return ready; });
//     co_await SubStep();   // another routine, run to its end as part of this one
//   }
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/engine/Coroutine.h"
#include "platform/engine/KeptStorage.h"

namespace eng {

class Component;
class World;
struct RoutineState;
using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finishing) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

    // Routines start and end all through play: their frames are kept for the next of their size.
    static void* operator new(std::size_t size) { return TakeKeptBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { KeepBlock(frame, size); }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it now, inside the awaiting one, and continues when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// What a suspended routine waits for. The world asks Ready() once per frame, from the frame after
// the routine suspended on.
class WaitCondition {
 public:
  virtual bool Ready(const World& world) const = 0;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine);
  void await_resume() const noexcept {}

 protected:
  ~WaitCondition() = default;
  virtual void OnSuspend(const World& world) { (void)world; }
};

// Waits until this many seconds of game time have passed (frozen while the time scale is 0).
class WaitSeconds final : public WaitCondition {
 public:
  explicit WaitSeconds(float seconds) : seconds_(seconds) {}
  bool Ready(const World& world) const override;

 private:
  void OnSuspend(const World& world) override;
  float seconds_;
  double start_ = 0;
};

// Waits until this many seconds of real time have passed, whatever the time scale.
class WaitRealSeconds final : public WaitCondition {
 public:
  explicit WaitRealSeconds(float seconds) : seconds_(seconds) {}
  bool Ready(const World& world) const override;

 private:
  void OnSuspend(const World& world) override;
  float seconds_;
  double start_ = 0;
};

// Resumes on the next frame.
class NextFrame final : public WaitCondition {
 public:
  bool Ready(const World&) const override { return true; }
};

class WaitUntil final : public WaitCondition {
 public:
  explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool Ready(const World&) const override { return condition_(); }

 private:
  std::function<bool()> condition_;
};

class WaitWhile final : public WaitCondition {
 public:
  explicit WaitWhile(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool Ready(const World&) const override { return !condition_(); }

 private:
  std::function<bool()> condition_;
};

}  // namespace eng
