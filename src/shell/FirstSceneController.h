#pragma once
// The first scene: start-up settings, the logo video, then the menu. The back key offers to quit.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

namespace ui {
class VideoPlayer;
}

class FirstSceneController : public eng::Component {
 public:
  static FirstSceneController* instance;
  static constexpr int kFrameRate = 60;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

class Logo : public eng::Component {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  eng::Ref<eng::SceneObject> Menu;
  eng::Ref<ui::VideoPlayer> _videoPlayer;

  void Start() override;
  void OnMovieFinished();

 private:
  eng::Routine PlayVideo();
};

}  // namespace Brivel
