#pragma once
// Asks the player to rate the game. Yes records the game as rated and opens the store page; no
// stores the time of asking, so the question waits a day before it comes back.
#include "shell/YesNoDialog.h"

namespace Brivel {

class RateDialog : public YesNoDialog {
 public:
  void Start() override;
};

}  // namespace Brivel
