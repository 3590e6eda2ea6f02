/*
 * Looks up the parent's Dialog afresh for each animation event and passes the event on; without a
 * parent, or a Dialog on it, the event is dropped.
 */
#include "shell/DialogAnimationEvent.h"

#include "platform/engine/SceneObject.h"
#include "shell/Dialog.h"

namespace Brivel {

Dialog* DialogAnimationEvent::ParentDialog() const {
  eng::Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<Dialog>() : nullptr;
}

void DialogAnimationEvent::OnShowComplete() {
  if (Dialog* dialog = ParentDialog()) dialog->OnShowComplete();
}

void DialogAnimationEvent::OnCloseComplete() {
  if (Dialog* dialog = ParentDialog()) dialog->OnCloseComplete();
}

}  // namespace Brivel
