#pragma once
// The base of the plain buttons: on its first frame it answers its object's button clicks with
// OnButtonClick, which plays the default button sound; subclasses add their action after it.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

namespace Brivel {

class MyButton : public eng::Component {
 public:
  eng::Ref<eng::UiButton> button;

  void Start() override;
  virtual void OnButtonClick();
};

}  // namespace Brivel
