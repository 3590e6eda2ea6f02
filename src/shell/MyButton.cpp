/*
 * Subscribes to the clicks of the button on its own object through a checked reference, so a click
 * after this component is gone does nothing.
 */
#include "shell/MyButton.h"

#include "shell/Sound.h"

namespace Brivel {

void MyButton::Start() {
  button = GetComponent<eng::UiButton>();
  if (!button) return;
  eng::Ref<MyButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->OnButtonClick();
  });
}

void MyButton::OnButtonClick() { Sound::PlayButton(Sound::Button::Default, 0.5f); }

}  // namespace Brivel
