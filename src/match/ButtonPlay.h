#pragma once
// The play button: returns to the return scene and opens the tournament platform with a new delegate.
#include "shell/MyButton.h"

namespace Brivel {

class ButtonPlay : public MyButton {
 public:
  void OnButtonClick() override;
};

}  // namespace Brivel
