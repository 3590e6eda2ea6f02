/*
 * Works out where UI objects lie on the screen and handles the state of groups, buttons, toggles
 * and scroll views. Layout is computed on demand: FrameOf climbs the parents to the nearest
 * enabled canvas, then turns each parent's frame into the child's through ChildFrame and RectFrame
 * on the way back. Toggles and their group hold references to each other, and turning one toggle
 * on switches the others off through the group. Scrolling moves the content's anchored position
 * and then clamps it against its parent's frame.
 */
#include "platform/engine/Ui.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace eng {
namespace {

constexpr Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

UiFrame CanvasFrame(const UiCanvas& canvas) {
  float scale = canvas.scaleFactor();
  return UiFrame{{0, 0}, {scale, scale}, canvas.size()};
}

// A disabled canvas counts as none, so its object is laid out within its parent like any other.
const UiCanvas* OwnCanvas(const SceneObject& object) {
  const UiCanvas* canvas = object.GetComponent<UiCanvas>();
  return canvas && canvas->enabled() ? canvas : nullptr;
}

}  // namespace

ScreenRect ScreenRect::Intersect(const ScreenRect& other) const {
  float left = std::max(x, other.x), bottom = std::max(y, other.y);
  float right = std::min(x + width, other.x + other.width), top = std::min(y + height, other.y + other.height);
  // Rectangles that do not meet give a size of 0 instead of a negative one: spans 0 to 10 and 15
  // to 20 have left 15 and right 10.
  return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

// ---------------------------------------------------------------- canvas and layout

float UiCanvas::scaleFactor() const {
  Vec2 screen = world().display().screenSize();
  // Only the height decides: a 1200 x 540 screen with a reference height of 1080 has scale 0.5 and
  // a canvas of 2400 x 1080 units.
  return referenceResolution.y > 0 ? screen.y / referenceResolution.y : 1.0f;
}

Vec2 UiCanvas::size() const {
  Vec2 screen = world().display().screenSize();
  float scale = scaleFactor();
  return {screen.x / scale, screen.y / scale};
}

void UiCanvas::OnEnable() { world().display().Add(*this); }
void UiCanvas::OnDisable() { world().display().Remove(*this); }

ScreenRect UiFrame::screenRect() const {
  Vec2 a = origin, b = ToScreen(size);
  // A negative scale swaps the corners; min and abs still give a lower left corner and a positive
  // size.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void UiRect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void UiRect::Place(Vec2 anchor, Vec2 rectSize, Vec2 position) {
  // Sharing one value for anchor and pivot ties like to like: with {1, 1} the rectangle's top
  // right corner sits at the parent's, moved by position.
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = rectSize;
  anchoredPosition = position;
}

Vec2 UiRect::size(Vec2 parentSize) const { return Mul(anchorMax - anchorMin, parentSize) + sizeDelta; }

Vec2 UiRect::bottomLeft(Vec2 parentSize) const {
  Vec2 anchorBox = Mul(anchorMax - anchorMin, parentSize);
  // In a parent 800 wide, with anchors and pivot at 0.5, width 100 and position 10, the left edge
  // is 400 + 10 - 50 = 360.
  return Mul(anchorMin, parentSize) + Mul(anchorBox, pivot) + anchoredPosition - Mul(size(parentSize), pivot);
}

ScreenRect UiRect::screenRect() const {
  std::optional<UiFrame> frame = FrameOf(gameObject());
  return frame ? frame->screenRect() : ScreenRect{};
}

UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child) {
  if (const UiCanvas* canvas = OwnCanvas(child)) return CanvasFrame(*canvas);
  return RectFrame(parent, child, child.GetComponent<UiRect>());
}

UiFrame RectFrame(const UiFrame& parent, const SceneObject& child, const UiRect* rect) {
  // An object without a UiRect hands its parent's frame on unchanged, and its own scale is not
  // applied.
  if (!rect) return parent;
  Vec2 size = rect->size(parent.size);
  // The pivot stays put under scaling: with width 100, pivot 0.5 and scale 0.5 the left edge lies
  // 25 units from it, not 50.
  Vec2 pivotPoint = rect->bottomLeft(parent.size) + Mul(size, rect->pivot);
  Vec2 scale = child.transform().localScale().xy();
  // The child's scale shrinks or grows it about its pivot (a pressed button, a dialog popping in).
  Vec2 origin = parent.ToScreen(pivotPoint - Mul(Mul(size, rect->pivot), scale));
  // The size stays unscaled, so children lay out in the same units; the scale is passed on
  // separately and multiplies down the tree.
  return UiFrame{origin, Mul(parent.scale, scale), size};
}

std::optional<UiFrame> FrameOf(const SceneObject& object) {
  if (const UiCanvas* canvas = OwnCanvas(object)) return CanvasFrame(*canvas);
  const Transform* parent = object.transform().parent();
  if (!parent) return std::nullopt;
  std::optional<UiFrame> parentFrame = FrameOf(parent->gameObject());
  if (!parentFrame) return std::nullopt;
  return ChildFrame(*parentFrame, object);
}

UiCanvas* CanvasOf(const SceneObject& object) {
  for (const SceneObject* at = &object; at;
       at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
    if (UiCanvas* canvas = at->GetComponent<UiCanvas>(); canvas && canvas->enabled()) return canvas;
  return nullptr;
}

UiGroupState GroupStateOf(const SceneObject& object) {
  UiGroupState state;
  for (const Transform* at = &object.transform(); at; at = at->parent())
    for (const auto& component : at->gameObject().components()) {  // no list is built: raycasts run every held frame
      auto* group = detail::CastComponent<const UiCanvasGroup>(*component);
      if (!group || !group->IsAlive() || !group->enabled()) continue;
      // Groups combine up to the root: alpha 0.5 inside alpha 0.5 gives 0.25, and one false flag
      // on the way is enough to turn that flag off.
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  return state;
}

// ---------------------------------------------------------------- buttons and toggles

bool UiSelectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

void UiButton::Click() {
  if (IsInteractable()) onClick.Invoke();
}

bool UiToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<UiToggle>& t) { return t && t->isOn(); });
}

void UiToggleGroup::Join(UiToggle& toggle) { toggles_.push_back(Ref<UiToggle>(&toggle)); }

void UiToggleGroup::Leave(UiToggle& toggle) {
  // Also clears out references to toggles that no longer exist.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const Ref<UiToggle>& t) { return !t || t.get() == &toggle; }),
                 toggles_.end());
}

void UiToggleGroup::TurnOffOthers(UiToggle& on) {
  auto members = toggles_;  // a listener may change the group
  for (const Ref<UiToggle>& member : members)
    if (member && member.get() != &on) member->SetIsOn(false);
}

void UiToggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Set before the others are turned off, so their listeners already see this toggle on. Its own
  // listeners are told last.
  isOn_ = on;
  if (on && group_) group_->TurnOffOthers(*this);
  onValueChanged.Invoke(on);
}

void UiToggle::SetGroup(UiToggleGroup* group) {
  if (UiToggleGroup* old = group_.get()) old->Leave(*this);
  group_ = Ref<UiToggleGroup>(group);
  if (!group) return;
  group->Join(*this);
  // A toggle that is already on when it joins wins over the members that were on before.
  if (isOn_) group->TurnOffOthers(*this);
}

void UiToggle::Click() {
  if (!IsInteractable()) return;
  // Without allowSwitchOff, a click cannot turn off the toggle that is on; SetIsOn from code still
  // can.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- scroll view

void UiScrollView::ScrollBy(Vec2 delta) {
  if (!content) return;
  if (horizontal) content->anchoredPosition.x += delta.x;
  if (vertical) content->anchoredPosition.y += delta.y;
  ClampContent();
}

void UiScrollView::ClampContent() {
  if (!content) return;
  const Transform* parent = content->transform().parent();
  std::optional<UiFrame> viewport = parent ? FrameOf(parent->gameObject()) : std::nullopt;
  if (!viewport) return;
  Vec2 size = content->size(viewport->size);
  // The corner the content would have at anchored position zero, which makes the limits below
  // independent of the current scroll.
  Vec2 corner = content->bottomLeft(viewport->size) - content->anchoredPosition;
  // A content larger than the viewport keeps covering it; a smaller one stays inside it.
  auto clampAxis = [](float position, float cornerAt, float extent, float viewportExtent) {
    // With the corner at 0 and a viewport of 100, content of 300 may move between -200 and 0, and
    // content of 40 between 0 and 60. The limits swap order between the two cases, hence min and
    // max.
    float a = -cornerAt, b = viewportExtent - extent - cornerAt;
    return std::clamp(position, std::min(a, b), std::max(a, b));
  };
  Vec2& at = content->anchoredPosition;
  if (horizontal) at.x = clampAxis(at.x, corner.x, size.x, viewport->size.x);
  if (vertical) at.y = clampAxis(at.y, corner.y, size.y, viewport->size.y);
}

}  // namespace eng
