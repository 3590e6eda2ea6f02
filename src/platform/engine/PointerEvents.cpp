#include "platform/engine/PointerEvents.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Triggers.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

constexpr ScreenRect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

SceneObject* ParentOf(const SceneObject& object) {
  Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

template <class T>
T* EnabledComponent(const SceneObject& object) {
  T* component = object.GetComponent<T>();
  return component && component->enabled() ? component : nullptr;
}

// What the raycast asks of one object, found in one pass over its components: of each kind the first
// live one, as GetComponent finds it.
struct UiParts {
  UiGraphic* graphic = nullptr;
  UiScrollView* scroll = nullptr;
  UiCanvas* canvas = nullptr;
  UiCanvasGroup* group = nullptr;
  UiRect* rect = nullptr;
};

// Which of those kinds a component is, learned once for each class: most components are none of them.
enum UiKind : std::uint8_t { kGraphic = 1, kScroll = 2, kCanvas = 4, kGroup = 8, kRect = 16, kKindsKnown = 128 };

std::uint8_t KindsOf(Component& component) {
  auto ask = [&] {
    std::uint8_t kinds = kKindsKnown;
    if (detail::CastComponent<UiGraphic>(component)) kinds |= kGraphic;
    if (detail::CastComponent<UiScrollView>(component)) kinds |= kScroll;
    if (detail::CastComponent<UiCanvas>(component)) kinds |= kCanvas;
    if (detail::CastComponent<UiCanvasGroup>(component)) kinds |= kGroup;
    if (detail::CastComponent<UiRect>(component)) kinds |= kRect;
    return kinds;
  };
  // A fixed table, so that a class first met in play is learnt without allocating. A class without a
  // number, or one beyond the table (the game has about a hundred), is asked every time.
  static std::array<std::uint8_t, 256> byClass{};
  const std::uint32_t id = component.classId();
  if (id == 0 || id >= byClass.size()) return ask();
  if (!byClass[id]) byClass[id] = ask();
  return byClass[id];
}

UiParts PartsOf(const SceneObject& object) {
  UiParts parts;
  for (const auto& owned : object.components()) {
    Component& component = *owned;
    if (!component.IsAlive()) continue;
    const std::uint8_t kinds = KindsOf(component);
    if ((kinds & kGraphic) && !parts.graphic) parts.graphic = detail::CastComponent<UiGraphic>(component);
    if ((kinds & kScroll) && !parts.scroll) parts.scroll = detail::CastComponent<UiScrollView>(component);
    if ((kinds & kCanvas) && !parts.canvas) parts.canvas = detail::CastComponent<UiCanvas>(component);
    if ((kinds & kGroup) && !parts.group) parts.group = detail::CastComponent<UiCanvasGroup>(component);
    if ((kinds & kRect) && !parts.rect) parts.rect = detail::CastComponent<UiRect>(component);
  }
  return parts;
}

template <class T>
T* IfEnabled(T* component) {
  return component && component->enabled() ? component : nullptr;
}

// Depth first in draw order: a later hit is drawn above an earlier one.
void HitWalk(SceneObject& object, const UiParts& parts, const UiFrame& frame, ScreenRect clip, Vec2 point,
             SceneObject*& hit) {
  const UiGraphic* graphic = IfEnabled(parts.graphic);
  if (graphic && graphic->raycastTarget && clip.Contains(point) && frame.screenRect().Contains(point)) hit = &object;
  if (IfEnabled(parts.scroll)) clip = clip.Intersect(frame.screenRect());
  for (Transform* childTransform : object.transform().children()) {
    SceneObject& child = childTransform->gameObject();
    if (!child.IsAlive() || !child.activeInHierarchy()) continue;
    const UiParts childParts = PartsOf(child);
    // A nested canvas is walked as a canvas of its own.
    const UiCanvasGroup* group = IfEnabled(childParts.group);
    if (IfEnabled(childParts.canvas) || (group && !group->blocksRaycasts)) continue;
    HitWalk(child, childParts, RectFrame(frame, child, childParts.rect), clip, point, hit);
  }
}

template <class T>
T* AsLiveHandler(const std::unique_ptr<Component>& component) {
  return component->IsAlive() && component->isActiveAndEnabled() ? detail::CastComponent<T>(*component) : nullptr;
}

bool TakesClicks(const SceneObject& object) {
  for (const auto& component : object.components())
    if (AsLiveHandler<UiSelectable>(component) || AsLiveHandler<PointerHandler>(component)) return true;
  return false;
}

bool HasPointerHandler(const SceneObject& object) {
  for (const auto& component : object.components())
    if (AsLiveHandler<PointerHandler>(component)) return true;
  return false;
}

// The widget a press or release on a graphic goes to: the graphic's object or the nearest one above it
// that takes clicks (a button's label passes the click to the button), up to its canvas.
SceneObject* ClickReceiver(SceneObject& hit) {
  for (SceneObject* at = &hit; at; at = ParentOf(*at)) {
    if (TakesClicks(*at)) return at;
    if (EnabledComponent<UiCanvas>(*at)) break;
  }
  return nullptr;
}

UiScrollView* ScrollViewAbove(SceneObject& hit) {
  for (SceneObject* at = &hit; at; at = ParentOf(*at))
    if (UiScrollView* scroll = EnabledComponent<UiScrollView>(*at)) return scroll;
  return nullptr;
}

// Calls the handler on every live pointer handler of the object; the list may change meanwhile.
template <class Call>
void ForEachHandler(SceneObject& object, Call call) {
  for (std::size_t i = 0; i < object.components().size(); ++i)
    if (auto* handler = AsLiveHandler<PointerHandler>(object.components()[i])) call(*handler);
}

}  // namespace

SceneObject* PointerEvents::RaycastUi(Vec2 screenPoint) const {
  const std::vector<UiCanvas*>& canvases = world_.display().canvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    SceneObject& root = (*it)->gameObject();
    if (!root.activeInHierarchy() || !GroupStateOf(root).blocksRaycasts) continue;
    std::optional<UiFrame> frame = FrameOf(root);
    SceneObject* hit = nullptr;
    if (frame) HitWalk(root, PartsOf(root), *frame, kNoClip, screenPoint, hit);
    if (hit) return hit;
  }
  return nullptr;
}

bool PointerEvents::IsPointerOverUi() const { return RaycastUi(world_.input().pointerPosition()) != nullptr; }

void PointerEvents::ListenForKey(Component& owner, Key key, std::function<void()> listener) {
  std::erase_if(keyListeners_, [](const KeyListener& l) { return !l.owner; });
  keyListeners_.push_back(KeyListener{Ref<Component>(&owner), key, std::move(listener)});
}

PointerEvent PointerEvents::EventNow() const {
  const Input& input = world_.input();
  return PointerEvent{input.pointerPosition(), pressPosition_, input.pointerDelta()};
}

void PointerEvents::Dispatch() {
  const Input& input = world_.input();
  if (input.pointerPressed()) {
    pressPosition_ = input.pointerPosition();
    Press(EventNow());
  } else if (input.pointerHeld()) {
    Hold(EventNow());
  } else if (input.pointerReleased()) {
    Release(EventNow());
  }
  if (input.anyKeyDown()) DeliverKeys();
}

void PointerEvents::Press(const PointerEvent& event) {
  pressedUi_ = nullptr;
  pressedScroll_ = nullptr;
  pressedCollider_ = nullptr;
  SceneObject* hit = RaycastUi(event.position);
  if (!hit) {
    PressCollider(event);
    return;
  }
  // The UI takes the press and hides the world below it.
  pressedUi_ = ClickReceiver(*hit);
  clickEligible_ = pressedUi_ != nullptr;
  pressedScroll_ = ScrollViewAbove(*hit);
  if (pressedScroll_) pressedScroll_->dragging_ = false;
  SetPressedLook(true);
}

void PointerEvents::PressCollider(const PointerEvent& event) {
  Camera* camera = world_.display().mainCamera();
  if (!camera) return;
  Vec2 point = camera->ScreenToWorldPoint(event.position).xy();
  // The nearest volume to the camera that has a handler; among equals the newest, drawn on top.
  TriggerVolume* best = nullptr;
  world_.triggers().OverlapCircle(point, 0, pressedVolumes_);
  for (TriggerVolume* volume : pressedVolumes_) {
    if (!HasPointerHandler(volume->gameObject())) continue;
    float z = volume->WorldCenter().z;
    if (!best || z < best->WorldCenter().z || (z == best->WorldCenter().z && volume->sequence() > best->sequence()))
      best = volume;
  }
  if (!best) return;
  pressedCollider_ = &best->gameObject();
  ForEachHandler(best->gameObject(), [&](PointerHandler& handler) { handler.OnPointerDown(event); });
}

void PointerEvents::Hold(const PointerEvent& event) {
  if (SceneObject* pressed = pressedCollider_.get())
    ForEachHandler(*pressed, [&](PointerHandler& handler) { handler.OnPointerDrag(event); });
  if (pressedScroll_) DragScrollView(event.position);
}

void PointerEvents::DragScrollView(Vec2 position) {
  UiScrollView& scroll = *pressedScroll_;
  if (!scroll.content) return;
  if (!scroll.dragging_) {
    if ((position - pressPosition_).Length() < kDragThresholdPixels) return;
    // From here the pointer scrolls: the press is no longer a click.
    scroll.dragging_ = true;
    clickEligible_ = false;
    SetPressedLook(false);
    dragOrigin_ = position;
    scrollStart_ = scroll.content->anchoredPosition;
  }
  const Transform* viewport = scroll.content->transform().parent();
  std::optional<UiFrame> frame = viewport ? FrameOf(viewport->gameObject()) : std::nullopt;
  if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return;
  Vec2 offset = position - dragOrigin_;
  scroll.content->anchoredPosition = scrollStart_;
  scroll.ScrollBy({offset.x / frame->scale.x, offset.y / frame->scale.y});
}

void PointerEvents::Release(const PointerEvent& event) {
  if (SceneObject* pressed = pressedCollider_.get())
    ForEachHandler(*pressed, [&](PointerHandler& handler) { handler.OnPointerUp(event); });
  if (UiScrollView* scroll = pressedScroll_.get()) scroll->dragging_ = false;
  if (SceneObject* pressed = pressedUi_.get()) {
    SetPressedLook(false);
    SceneObject* hit = clickEligible_ ? RaycastUi(event.position) : nullptr;
    if (hit && ClickReceiver(*hit) == pressed) Click(*pressed, event);
  }
  pressedUi_ = nullptr;
  pressedScroll_ = nullptr;
  pressedCollider_ = nullptr;
  clickEligible_ = false;
}

void PointerEvents::Click(SceneObject& target, const PointerEvent& event) {
  for (std::size_t i = 0; i < target.components().size(); ++i) {
    const auto& component = target.components()[i];
    if (auto* button = AsLiveHandler<UiButton>(component)) button->Click();
    if (auto* toggle = AsLiveHandler<UiToggle>(component)) toggle->Click();
    if (auto* handler = AsLiveHandler<PointerHandler>(target.components()[i])) handler->OnPointerClick(event);
  }
}

void PointerEvents::SetPressedLook(bool pressed) {
  SceneObject* target = pressedUi_.get();
  if (!target) return;
  for (const auto& component : target->components())
    if (auto* selectable = detail::CastComponent<UiSelectable>(*component))
      selectable->pressed_ = pressed && selectable->IsAlive() && selectable->IsInteractable();
}

void PointerEvents::DeliverKeys() {
  const Input& input = world_.input();
  std::erase_if(keyListeners_, [](const KeyListener& l) { return !l.owner; });
  // Listeners added by a listener wait for the next key press.
  const std::size_t count = keyListeners_.size();
  for (std::size_t i = 0; i < count && i < keyListeners_.size(); ++i) {
    if (!input.keyDown(keyListeners_[i].key)) continue;
    Component* owner = keyListeners_[i].owner.get();
    if (!owner || !owner->isActiveAndEnabled()) continue;
    auto listener = keyListeners_[i].listener;  // the call may add listeners and move the list
    listener();
  }
}

}  // namespace eng
