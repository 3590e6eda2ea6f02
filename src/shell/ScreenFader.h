#pragma once
// Covers the screen before a scene change and uncovers it once the new scene has loaded. Lives in the
// keep-alive group, so it outlasts the scenes it covers.
#include <functional>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

namespace Brivel {

class ScreenFader : public eng::Component {
 public:
  static constexpr float DURATION = 0.25f;
  static ScreenFader* instance;

  eng::Ref<eng::UiImage> image;  // the full-screen cover
  eng::Ref<eng::Animator> animator;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // The callbacks run DURATION seconds of game time later.
  void FadeOut(std::function<void()> onComplete = nullptr);
  void FadeIn(std::function<void()> onComplete = nullptr);
  bool IsIdle() const;
  // Fades out, then loads the scene; ignored while a fade is running.
  void GotoScene(int sceneIndex);

 private:
  void OnSceneLoaded();
  bool listening_ = false;
};

}  // namespace Brivel
