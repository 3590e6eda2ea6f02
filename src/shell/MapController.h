#pragma once
// The level map: scrolls to the highest unlocked level, asks for a rating now and then, opens the shop.
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "shell/BaseController.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class HomeController : public BaseController {};

class MapController : public BaseController {
 public:
  static constexpr double kAskRateSeconds = 86400;

  eng::Ref<eng::SceneObject> levelButtons;  // children are the level buttons, in level order
  eng::Ref<eng::UiRect> content;
  int unlockLevel = 1;

  void Awake() override;
  void Start() override;
  void OpenShop();

  // The rate dialog's level rule: level 6, and every multiple of 5 above it.
  static bool IsRateLevel(int level) { return level == 6 || (level > 6 && level % 5 == 0); }

 private:
  void ScrollToUnlockedLevel();
  bool ShouldAskRate() const;
};

}  // namespace Brivel
