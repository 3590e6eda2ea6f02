#pragma once
// On a dialog's animated child: the animation's show-complete and close-complete events reach the
// dialog on the parent object.
#include "platform/engine/Component.h"

namespace Brivel {

class Dialog;

class DialogAnimationEvent : public eng::Component {
 public:
  void OnShowComplete();
  void OnCloseComplete();

 private:
  Dialog* ParentDialog() const;
};

}  // namespace Brivel
