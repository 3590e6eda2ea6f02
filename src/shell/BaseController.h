#pragma once
// The base of every scene controller: scene-entry bookkeeping, the first-frame flush and music,
// and the application-pause rule.
#include <string>

#include "platform/engine/Component.h"
#include "shell/Music.h"

namespace Brivel {

class BaseController : public eng::Component {
 public:
  std::string donotDestroyOnLoad;  // template of the keep-alive group, or empty
  std::string sceneName;
  Music::Type music = Music::Type::None;
  int numofEnterScene = 0;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Brivel
