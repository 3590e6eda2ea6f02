#pragma once
// The pause dialog: holds the match still (time scale 0) while open, offers the music, sound, vibration
// and aim guide switches, and lets the player continue or finish the match.
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "shell/YesNoDialog.h"

namespace Brivel {

class PauseDialog : public YesNoDialog {
 public:
  eng::Ref<eng::UiToggle> music;
  eng::Ref<eng::UiToggle> sound;
  eng::Ref<eng::UiToggle> vibro;
  eng::Ref<eng::UiToggle> aimGuide;

  void Start() override;

  void ContinueClick();
  void OnFinish();
  // Gives the time back, closes, and opens the scene's how-to-play tutorial.
  void OnTutorial();
  void OnToggleChanged();
  void OnURL(std::string_view url);

 private:
  void SaveSettings();
};

}  // namespace Brivel
