/*
 * Stops game time while the dialog is open and ties the four toggles to the stored settings: Start
 * copies the settings into the toggles, SaveSettings copies them back. Continuing, finishing and
 * opening the tutorial each restore the time scale, save and close, in that order, before anything
 * else happens.
 */
#include "shell/PauseDialog.h"

#include "match/MainController.h"
#include "platform/engine/World.h"
#include "platform/services/SystemBrowser.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/Vibration.h"
#include "shooter/AimGuide.h"
#include "ui/TutorialContainer.h"

namespace Brivel {
void PauseDialog::Start() {
  YesNoDialog::Start();
  // Without notification: showing the stored switches is not a change by the player.
  if (music) music->SetIsOnWithoutNotify(Music::IsEnabled());
  if (sound) sound->SetIsOnWithoutNotify(Sound::IsEnabled());
  // With nothing stored this shows on although IsOn is false; the first save with the toggle
  // untouched stores 1, and the two agree from then on.
  if (vibro) vibro->SetIsOnWithoutNotify(vibration::ToggleShowsOn());
  if (aimGuide) aimGuide->SetIsOnWithoutNotify(AimGuide::IsEnabled());
  eng::Time::SetTimeScale(0);
}

void PauseDialog::ContinueClick() {
  eng::Time::SetTimeScale(1);
  SaveSettings();
  Close();
}

void PauseDialog::OnFinish() {
  eng::Time::SetTimeScale(1);
  SaveSettings();
  Close();
  if (MainController::instance) MainController::instance->OnComplete();
}

void PauseDialog::OnTutorial() {
  eng::Time::SetTimeScale(1);
  SaveSettings();
  Close();
  if (auto* tutorial = world().FindObjectOfType<ui::TutorialContainer>()) tutorial->Open();
}

void PauseDialog::OnURL(std::string_view url) { eng::SystemBrowser::Instance().OpenUrl(url); }

void PauseDialog::OnToggleChanged() {
  Sound::PlayButton(Sound::Button::Default, 0.5f);
  SaveSettings();
}

// A toggle that is not assigned leaves its setting as it was.
void PauseDialog::SaveSettings() {
  if (music) Music::SetEnabled(music->isOn(), true);
  if (sound) Sound::SetEnabled(sound->isOn());
  if (vibro) vibration::SetOn(vibro->isOn());
  // Written only when changed: the guide's drawing reads the switch again after each write.
  if (aimGuide && aimGuide->isOn() != AimGuide::IsEnabled()) AimGuide::SetEnabled(aimGuide->isOn());
}

}  // namespace Brivel
