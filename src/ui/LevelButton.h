#pragma once
// A button of the level map: shows its level and stars, is locked above the unlocked level (a click then
// says what opens it), and when clicked makes its level the current one and loads the game scene.
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Render.h"
#include "shell/MyButton.h"

namespace eng {
class SceneObject;
}

namespace Brivel::ui {

class LevelButton : public MyButton {
 public:
  static constexpr int kGameScene = 1;
  static constexpr float kLockedToastSeconds = 2;
  static constexpr eng::Color kStarLit = eng::Color::Rgb(0xFFD54A);
  static constexpr eng::Color kStarUnlit = eng::Color{0.15f, 0.17f, 0.25f, 0.8f};

  int level = 1;
  bool useScreenFader = true;
  eng::Ref<eng::SceneObject> label;
  eng::Ref<eng::SceneObject> lockIcon;
  std::vector<eng::Ref<eng::SceneObject>> stars;

  void Start() override;
  void OnButtonClick() override;
  bool IsLocked() const;
};

// Fits its rectangle to the screen's safe area (the part no notch or rounded corner covers).
class SafeArea : public eng::Component {
 public:
  // The safe area as fractions of the screen, set by the backend; the whole screen by default.
  static inline eng::Vec2 safeMin{0, 0};
  static inline eng::Vec2 safeMax{1, 1};

  void Start() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();
};

}  // namespace Brivel::ui
