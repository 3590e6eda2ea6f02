#pragma once
// A behaviour on a scene object. The engine calls its lifecycle callbacks in the frame's order.
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {

class SceneObject;
class Transform;
class World;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  std::uint64_t sequence() const { return sequence_; }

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

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Does nothing, and tells the frame so: a component that keeps it is passed over from then on.
  virtual void Update() { updates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(SceneObject& other) { (void)other; }
  virtual void OnTriggerExit(SceneObject& other) { (void)other; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  std::uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool updates_ = true;  // false once the do-nothing Update above has run
};

}  // namespace eng

#include "platform/engine/SceneObject.h"
