#pragma once
// A message with one ok button.
#include <functional>

#include "platform/engine/Object.h"
#include "shell/Dialog.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class OkDialog : public Dialog {
 public:
  std::function<void()> onOkClick;
  eng::Ref<eng::SceneObject> title;    // may be absent
  eng::Ref<eng::SceneObject> message;  // may be absent

  virtual void OnOkClick();
};

}  // namespace Brivel
