#pragma once
// A question with yes and no; either answer runs its listener (when set) and closes the dialog.
#include <functional>

#include "platform/engine/Object.h"
#include "shell/Dialog.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class YesNoDialog : public Dialog {
 public:
  std::function<void()> onYesClick;
  std::function<void()> onNoClick;
  eng::Ref<eng::SceneObject> title;    // may be absent
  eng::Ref<eng::SceneObject> message;  // may be absent

  virtual void OnYesClick();
  virtual void OnNoClick();
};

}  // namespace Brivel
