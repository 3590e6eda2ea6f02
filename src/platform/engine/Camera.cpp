/*
 * Converts between screen pixels and world units, and keeps the display's lists of cameras and
 * canvases. A camera joins its world's display when enabled and leaves it when disabled; the lists
 * hold plain pointers and own nothing. The conversions read the screen size from that display on
 * every call, so a resize takes effect at once.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

// In a list ordered by sequence, an item that was removed returns to its old place: 5 goes between
// 3 and 8. Adding an item twice changes nothing.
template <class T>
void InsertBySequence(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  auto at = std::upper_bound(list.begin(), list.end(), item.sequence(),
                             [](std::uint64_t sequence, const T* other) { return sequence < other->sequence(); });
  list.insert(at, &item);
}

template <class T>
void Erase(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

// ---------------------------------------------------------------- Camera

Camera* Camera::main() { return World::HasCurrent() ? World::Current().display().mainCamera() : nullptr; }

Vec2 Camera::screenSize() const { return world().display().screenSize(); }

float Camera::aspect() const {
  Vec2 screen = screenSize();
  return screen.x / screen.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 size = screenSize();
  Vec3 eye = transform().position();
  // Pixels become −1 to 1 across the screen, then scale by the half extents. At 540 × 960 and
  // orthographicSize 5, halfWidth is 2.8125, so pixel (540, 480) lies 2.8125 right of the eye and
  // level with it.
  return {eye.x + (screen.x / size.x * 2 - 1) * halfWidth(), eye.y + (screen.y / size.y * 2 - 1) * halfHeight(),
          eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 point) const {
  Vec2 size = screenSize();
  Vec3 eye = transform().position();
  return {((point.x - eye.x) / halfWidth() + 1) / 2 * size.x, ((point.y - eye.y) / halfHeight() + 1) / 2 * size.y,
          point.z - eye.z};
}

void Camera::OnEnable() { world().display().Add(*this); }
void Camera::OnDisable() { world().display().Remove(*this); }

// ---------------------------------------------------------------- Display

void Display::SetScreenSize(Vec2 size) {
  // Both sides must be positive, because Camera divides by them.
  if (size.x > 0 && size.y > 0) screenSize_ = size;
}

Camera* Display::mainCamera() const {
  for (Camera* camera : cameras_)
    if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
  return cameras_.empty() ? nullptr : cameras_.front();
}

const std::vector<UiCanvas*>& Display::canvasesInDrawOrder() {
  // Sorting orders may change at any time; an in-place sort of a few pointers allocates nothing.
  std::sort(canvases_.begin(), canvases_.end(), [](const UiCanvas* a, const UiCanvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // std::sort is not stable, so equal sorting orders need this tie-break to keep a fixed order.
    return a->sequence() < b->sequence();
  });
  return canvases_;
}

void Display::Add(Camera& camera) { InsertBySequence(cameras_, camera); }
void Display::Remove(Camera& camera) { Erase(cameras_, camera); }
void Display::Add(UiCanvas& canvas) { InsertBySequence(canvases_, canvas); }
void Display::Remove(UiCanvas& canvas) { Erase(canvases_, canvas); }

}  // namespace eng
