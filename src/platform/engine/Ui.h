#pragma once
// UI widgets as data: canvases, rectangles laid out by anchors, images, texts, buttons, toggles,
// canvas groups and scroll views. The pointer-event system hit-tests them; a backend draws them.
//
// Layout: every UI object's rectangle lives in its parent's space. Canvas units are screen pixels
// divided by the canvas's scale factor; a canvas always covers the whole screen.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"

namespace eng {

class SceneObject;

// A rectangle in screen pixels, origin bottom-left.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  ScreenRect Intersect(const ScreenRect& other) const;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class UiCanvas : public Component {
 public:
  int sortingOrder = 0;  // higher canvases draw above and take the pointer first
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // the camera a screen-space-camera canvas is drawn with
  // Canvas units scale with the screen so that this resolution's height always fits.
  Vec2 referenceResolution = kDefaultScreenSize;

  float scaleFactor() const;  // screen pixels per canvas unit
  Vec2 size() const;          // canvas units

  void OnEnable() override;
  void OnDisable() override;
};

// Where an object's own space lies on screen: its bottom-left corner, pixels per unit and its size in
// its own units. The SDL backend draws with it; the pointer events hit-test with it.
struct UiFrame {
  Vec2 origin{};
  Vec2 scale{1, 1};
  Vec2 size{};
  ScreenRect screenRect() const;
  Vec2 ToScreen(Vec2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
};

class UiRect : public Component {
 public:
  // Anchors are fractions of the parent's rectangle; where they differ the rectangle stretches.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // fraction of this rectangle that anchoredPosition places
  Vec2 sizeDelta{100, 100};  // size beyond the anchors' span, canvas units
  Vec2 anchoredPosition{};   // pivot's offset from its point in the anchor box, canvas units

  // Fills the parent (anchors 0..1, no extra size, no offset).
  void Stretch();
  // A fixed-size rectangle whose pivot sits at `position` from the parent's point `anchor`.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {});

  // The rectangle in its parent's space: bottom-left corner and size, canvas units.
  Vec2 size(Vec2 parentSize) const;
  Vec2 bottomLeft(Vec2 parentSize) const;
  // The rectangle in screen pixels; empty when the object is not under a canvas.
  ScreenRect screenRect() const;
};

// The frame of an object under a canvas (the canvas's own is the screen), or none outside a canvas.
std::optional<UiFrame> FrameOf(const SceneObject& object);
// The child's frame from its parent's: a child without a UiRect shares the parent's space.
UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child);
// The same for a child known to hold no enabled canvas, given its first UiRect (or null).
UiFrame RectFrame(const UiFrame& parent, const SceneObject& child, const UiRect* rect);
// The nearest enabled canvas at or above the object.
UiCanvas* CanvasOf(const SceneObject& object);

class UiCanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The combined effect of the enabled canvas groups at and above an object.
struct UiGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
UiGroupState GroupStateOf(const SceneObject& object);

// Something drawn on a canvas; with raycastTarget it takes the pointer and hides what is below.
class UiGraphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;
};

enum class ImageFill { None, Horizontal, Vertical, Radial };

class UiImage : public UiGraphic {
 public:
  std::string sprite;  // by name, drawn by the backend's procedural art; empty = a plain rectangle
  ImageFill fill = ImageFill::None;
  float fillAmount = 1;  // the drawn fraction when filled (a star bar, a timer)
  bool preserveAspect = false;
};

class UiText : public UiGraphic {
 public:
  // Labels let the pointer through by default: a caption over play must not stop the cannon.
  UiText() { raycastTarget = false; }
  std::string text;
  float fontSize = 32;  // canvas units
  bool bold = false;
  TextAlignment alignment = TextAlignment::Center;
};

// The part buttons and toggles share: whether they act, and whether the pointer holds them down.
class UiSelectable : public Component {
 public:
  bool interactable = true;
  // Enabled, active, interactable and not switched off by a canvas group.
  bool IsInteractable() const;
  // Held down by the pointer now (the button's pressed look).
  bool pressed() const { return pressed_; }

 private:
  friend class PointerEvents;
  bool pressed_ = false;
};

class UiButton : public UiSelectable {
 public:
  Event<> onClick;
  // What a click does: the listeners run when the button is interactable.
  void Click();
};

class UiToggle;

// Radio buttons: at most one toggle of the group is on.
class UiToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // without it, clicking the toggle that is on keeps it on
  bool AnyTogglesOn() const;

 private:
  friend class UiToggle;
  void Join(UiToggle& toggle);
  void Leave(UiToggle& toggle);
  void TurnOffOthers(UiToggle& on);
  std::vector<Ref<UiToggle>> toggles_;
};

class UiToggle : public UiSelectable {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Fires onValueChanged when the value changes; turning on turns the group's others off first.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  UiToggleGroup* group() const { return group_.get(); }
  void SetGroup(UiToggleGroup* group);
  // What a click does when interactable: flips the value, unless the group forbids switching off.
  void Click();
  void OnDestroy() override { SetGroup(nullptr); }

 private:
  bool isOn_ = false;
  Ref<UiToggleGroup> group_;
};

// A viewport (this object's rectangle, which clips what is inside) over a content rectangle that the
// pointer drags; the content stays covering the viewport where it is large enough to.
class UiScrollView : public Component {
 public:
  Ref<UiRect> content;
  bool vertical = true;
  bool horizontal = false;

  // Moves the content by a delta in canvas units, then keeps it within its bounds.
  void ScrollBy(Vec2 delta);
  void ClampContent();
  bool dragging() const { return dragging_; }

 private:
  friend class PointerEvents;
  bool dragging_ = false;
};

}  // namespace eng
