#pragma once
// Orthographic cameras looking down +z at the play plane, and the display they share: the screen's
// size in pixels (set by the backend), the cameras and the UI canvases in use.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace eng {

class UiCanvas;

inline constexpr Vec2 kDefaultScreenSize{540, 960};
inline constexpr const char* kMainCameraTag = "MainCamera";

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height, world units
  Color backgroundColor = Color::Black();
  int depth = 0;  // cameras draw in ascending depth

  // The current world's main camera: the first one tagged "MainCamera", else the first enabled one;
  // null when there is none.
  static Camera* main();

  Vec2 screenSize() const;
  float aspect() const;
  float halfHeight() const { return orthographicSize; }
  float halfWidth() const { return orthographicSize * aspect(); }

  // Screen pixels (origin bottom-left) to the world; z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(Vec3{screen.x, screen.y, 0}); }
  // The world to screen pixels; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;
};

class Display {
 public:
  Vec2 screenSize() const { return screenSize_; }
  // The backend reports its window's size; a size without area is ignored.
  void SetScreenSize(Vec2 size);

  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Canvases in draw order, bottom first (ascending sorting order, then creation order).
  const std::vector<UiCanvas*>& canvasesInDrawOrder();

  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(UiCanvas& canvas);
  void Remove(UiCanvas& canvas);

 private:
  Vec2 screenSize_ = kDefaultScreenSize;
  std::vector<Camera*> cameras_;  // creation order
  std::vector<UiCanvas*> canvases_;
};

}  // namespace eng
