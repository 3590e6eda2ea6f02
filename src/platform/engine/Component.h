#pragma once
// A behaviour on a scene object. The engine calls its lifecycle callbacks in the frame's order.
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {

class Component;
class SceneObject;
class Transform;
class World;

namespace detail {
// Component look-ups test a class against a number rather than walking the run-time type tree:
// every component records a small number for its most-derived class, and each class asked for keeps
// a table from those numbers to what dynamic_cast gave for that class the first time. The layout of
// a most-derived class is fixed, so that answer holds for every component of it.
std::uint32_t NewClassId();
template <class T>
std::uint32_t ClassId() {
  static const std::uint32_t id = NewClassId();
  return id;
}

// The offset from the Component to the T inside it, or one of these.
inline constexpr std::int32_t kCastUnknown = INT32_MIN, kCastNone = INT32_MIN + 1;
template <class T>
struct CastTable {
  // Room for every class of the game (about a hundred) in a table that needs no setting up, so that a class
  // first met in play, as a ball kind first shot, is learnt without allocating; rarer ones go to a list.
  static constexpr std::uint32_t kFixedRoom = 256;
  static std::int32_t Find(std::uint32_t classId) {
    if (classId < kFixedRoom) return fixed[classId] ^ kCastUnknown;
    return FindBeyond(classId);
  }
  // Out of line and once per class pair: asks dynamic_cast and keeps its answer.
  static std::int32_t Learn(Component& component, std::uint32_t classId);

 private:
  static std::int32_t FindBeyond(std::uint32_t classId);
  static std::vector<std::int32_t>& Beyond() {
    static std::vector<std::int32_t> offsets;
    return offsets;
  }
  // Each offset is kept xor kCastUnknown, so that the zeroed table reads as unknown throughout.
  static inline std::array<std::int32_t, kFixedRoom> fixed{};
};

template <class T>
T* CastComponent(Component& component);
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  std::uint64_t sequence() const { return sequence_; }
  // The number of its most-derived class, 0 when that class is not numbered (see detail::ClassId).
  std::uint32_t classId() const { return classId_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait; it is dropped when this component is destroyed
  // or its object is deactivated. Returns an id for StopRoutine (0 when it could not start).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Timed calls in game time; dropped when this component is destroyed.
  void Invoke(std::function<void()> call, float delay);
  void InvokeRepeating(std::function<void()> call, float delay, float rate);
  void CancelInvoke();
  bool IsInvoking() const;

  // While paused, the frame passes this component's Update over; resumed, it comes back in creation
  // order from the next frame's walk on. For one that has nothing to do for a while.
  void PauseUpdates() { updates_ = false; }
  void ResumeUpdates();
  // False while paused, or once the do-nothing Update has run.
  bool updating() const { return updates_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Does nothing, and tells the frame so: a component that keeps it is passed over from then on.
  virtual void Update() { updates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Do nothing, and tell trigger delivery so: a component that keeps one is passed over from then on.
  virtual void OnTriggerEnter(SceneObject& other) {
    (void)other;
    quietTriggers_ |= kQuietEnter;
  }
  virtual void OnTriggerExit(SceneObject& other) {
    (void)other;
    quietTriggers_ |= kQuietExit;
  }
  // False once the do-nothing OnTriggerEnter (enter) or OnTriggerExit above has run.
  bool hearsTrigger(bool enter) const { return !(quietTriggers_ & (enter ? kQuietEnter : kQuietExit)); }
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend class World;
  friend class SceneObject;
  template <class T>
  friend T* detail::CastComponent(Component& component);
  static constexpr std::uint8_t kQuietEnter = 1, kQuietExit = 2;
  // First, so that it fills the padding after Object's fields instead of growing every component.
  std::uint8_t quietTriggers_ = 0;
  SceneObject* owner_ = nullptr;
  std::uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool updates_ = true;        // false once the do-nothing Update above has run, or while paused
  std::uint32_t classId_ = 0;  // of the most-derived class, see detail::ClassId; fills the flags' word
};

}  // namespace eng

#include "platform/engine/SceneObject.h"
