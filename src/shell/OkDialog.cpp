#include "shell/OkDialog.h"

#include "shell/Sound.h"

namespace Brivel {

// The click sound plays twice: once here and once more in CloseClick.
void OkDialog::OnOkClick() {
  Sound::PlayButton(Sound::Button::Default, 0.5f);
  if (onOkClick) onOkClick();
  CloseClick();
}

}  // namespace Brivel
