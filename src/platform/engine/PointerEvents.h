#pragma once
// Pointer events beyond the input snapshot, dispatched once a frame right after the snapshot:
//   - a raycast into the UI: the topmost raycast-target graphic under a screen point;
//   - clicks: a press and a release over the same button, toggle or click handler;
//   - drags of scroll views;
//   - press / drag / release on an object's trigger volume, found with the overlap query through
//     the main camera; UI under the pointer hides the world beneath it;
//   - key-down of a bound key to listeners.
#include <functional>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {

class Component;
class SceneObject;
class TriggerVolume;
class UiScrollView;
class World;

struct PointerEvent {
  Vec2 position{};       // screen pixels now
  Vec2 pressPosition{};  // where the pointer went down
  Vec2 delta{};          // movement since the previous frame
};

// Implemented by a component (alongside eng::Component) that wants the pointer:
//   down / drag / up come from the trigger volume on the same object; the press goes to the object
//   under the pointer, drags (every held frame after it) and the release to the pressed one;
//   click comes from the UI: a press and a release over this object's widget.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) { (void)event; }
  virtual void OnPointerDrag(const PointerEvent& event) { (void)event; }
  virtual void OnPointerUp(const PointerEvent& event) { (void)event; }
  virtual void OnPointerClick(const PointerEvent& event) { (void)event; }
};

inline constexpr float kDragThresholdPixels = 10;

class PointerEvents {
 public:
  // With room for the volumes under a press, which the first press of a match would otherwise allocate.
  explicit PointerEvents(World& world) : world_(world) { pressedVolumes_.reserve(16); }

  // The object of the topmost graphic that takes the pointer at a screen point, or null.
  SceneObject* RaycastUi(Vec2 screenPoint) const;
  bool IsPointerOverUi() const;

  // Calls the listener on each frame the key goes down while its owner is active and enabled.
  void ListenForKey(Component& owner, Key key, std::function<void()> listener);

  // The object whose trigger volume took the current press, or null.
  SceneObject* pressedObject() const { return pressedCollider_.get(); }

  // Frame step 2, after the snapshot.
  void Dispatch();

 private:
  struct KeyListener {
    Ref<Component> owner;
    Key key;
    std::function<void()> listener;
  };

  void Press(const PointerEvent& event);
  void Hold(const PointerEvent& event);
  void Release(const PointerEvent& event);
  void PressCollider(const PointerEvent& event);
  void DragScrollView(Vec2 position);
  void Click(SceneObject& target, const PointerEvent& event);
  void SetPressedLook(bool pressed);
  void DeliverKeys();
  PointerEvent EventNow() const;

  World& world_;
  Ref<SceneObject> pressedUi_;        // the click receiver the press went to
  Ref<UiScrollView> pressedScroll_;   // the scroll view around it
  Ref<SceneObject> pressedCollider_;  // the object whose volume took the press
  Vec2 pressPosition_{};
  Vec2 dragOrigin_{};   // where a scroll drag began, past the threshold
  Vec2 scrollStart_{};  // the content's anchored position then
  bool clickEligible_ = false;
  std::vector<KeyListener> keyListeners_;
  std::vector<TriggerVolume*> pressedVolumes_;  // kept between presses, so that a press allocates nothing
};

}  // namespace eng
