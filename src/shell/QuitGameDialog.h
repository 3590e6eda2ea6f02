#pragma once
// The back key's question in the first scene: yes quits the application, no closes the dialog.
#include "shell/YesNoDialog.h"

namespace Brivel {

class QuitGameDialog : public YesNoDialog {
 public:
  void Start() override;
};

}  // namespace Brivel
