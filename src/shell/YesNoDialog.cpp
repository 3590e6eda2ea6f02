/*
 * Runs the answer's callback before CloseClick, so the callback comes while the dialog has not yet
 * been told to close.
 */
#include "shell/YesNoDialog.h"

namespace Brivel {

void YesNoDialog::OnYesClick() {
  if (onYesClick) onYesClick();
  CloseClick();
}

void YesNoDialog::OnNoClick() {
  if (onNoClick) onNoClick();
  CloseClick();
}

}  // namespace Brivel
