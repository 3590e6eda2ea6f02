#pragma once
// A development aid placed in a scene by hand: on its first frame it sets the coins and the unlocked
// level, and can wipe every saved value.
#include "platform/engine/Component.h"

namespace Brivel {

class DevelopmentOnly : public eng::Component {
 public:
  bool setRuby = false;
  int ruby = 0;
  bool setUnlockLevel = false;
  int unlockLevel = 1;
  bool clearAllPrefs = false;

  void Start() override;
};

}  // namespace Brivel
