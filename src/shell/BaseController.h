#pragma once
// The base of every scene controller: scene-entry bookkeeping, the first-frame flush and music,
// and the application-pause rule.
#include <string>

#include "platform/engine/Component.h"
#include "shell/Music.h"

namespace Brivel {

class BaseController : public eng::Component {
 public:
  // Scenes by build index.
  static constexpr int kFirstSceneIndex = 0;
  static constexpr int kGameSceneIndex = 1;
  static constexpr int kReturnSceneIndex = 2;

  std::string donotDestroyOnLoad;  // template of the keep-alive group, or empty
  std::string sceneName;
  Music::Type music = Music::Type::None;
  int numofEnterScene = 0;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Brivel
