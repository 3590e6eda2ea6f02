#pragma once
// A badge on a button: shown by its alert action, which pulses it for a while, and hidden by its hide
// action. Subclasses decide whether it shows from the start.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class NotificationAlert : public eng::Component {
 public:
  enum class Type { taskComplete = 0 };

  eng::Ref<eng::SceneObject> notificationObj;
  eng::Ref<eng::Animator> anim;
  Type alertType = Type::taskComplete;
  float showAnimationTime = 5;

  void Start() override;
  void Alert();
  void HideAlert();

 protected:
  virtual bool IsVisible() const { return false; }
};

}  // namespace Brivel
