/*
 * Turns clicks and bound keys into scene loads, dialogs, store pages and saved switches. Each
 * click handler here runs the MyButton one first, then does its own work. Code that needs the
 * dialog controller tests for it, since a scene may have none. The switches share one flow in
 * TButton and differ only in the setting they read at start and write on a change.
 */
#include "shell/Buttons.h"

#include "match/MainController.h"
#include "platform/engine/World.h"
#include "platform/services/SystemBrowser.h"
#include "shell/Application.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shooter/AimGuide.h"

namespace Brivel {
namespace {

// With no dialog controller, no dialog can be open, so bound keys still work.
bool NoDialogShowing() { return !DialogController::instance || !DialogController::instance->IsDialogShowing(); }

bool BoundKeyDown(const eng::Component& owner, bool useKeyCode, eng::Key key) {
  return useKeyCode && owner.world().input().keyDown(key) && NoDialogShowing();
}

}  // namespace

void GotoScene::Update() {
  if (BoundKeyDown(*this, useKeyCode, keyCode)) LoadScene();
}

void GotoScene::LoadScene() { CUtils::LoadScene(sceneIndex, useScreenFader, nullptr); }

void ButtonGotoScene::Update() {
  if (BoundKeyDown(*this, useKeyCode, keyCode)) OnButtonClick();
}

void ButtonGotoScene::OnButtonClick() {
  MyButton::OnButtonClick();
  CUtils::LoadScene(sceneIndex, useScreenFader, nullptr);
}

void ButtonReplay::OnButtonClick() {
  MyButton::OnButtonClick();
  // Copied to a local so that the confirm callback, run later, holds the value itself and does not
  // reach back into this button.
  bool fade = useScreenFader;
  if (!showConfirmDialog || !DialogController::instance) {
    CUtils::ReloadScene(fade);
    return;
  }
  DialogController::instance->ShowYesNoDialog(
      "", kConfirmMessage, [fade] { CUtils::ReloadScene(fade); }, nullptr, DialogShow::INACTIVE_CURRENT);
}

void ButtonPause::OnButtonClick() {
  MyButton::OnButtonClick();
  MainController* match = MainController::instance;
  if (match && match->status == MainController::Status::Playing && DialogController::instance)
    DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

void ButtonOpenDialog::OnButtonClick() {
  MyButton::OnButtonClick();
  if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, dialogShow);
}

void ButtonMoreGames::OnButtonClick() {
  MyButton::OnButtonClick();
  const ShellSettings& settings = Application::Settings();
  bool samsung = settings.deviceModel.find("SAMSUNG") != std::string::npos;
  eng::SystemBrowser::Instance().OpenUrl(samsung ? settings.moreGamesSamsungAddress : settings.moreGamesAddress);
}

void TButton::OnButtonClick() {
  MyButton::OnButtonClick();
  // The flip comes first because both the image and the OnChanged overrides read isOn as the new
  // state.
  isOn = !isOn;
  UpdateImage();
  OnChanged();
}

void TButton::UpdateImage() {
  if (auto* image = GetComponent<eng::UiImage>()) image->sprite = isOn ? on : off;
}

void ButtonMusicToggle::Start() {
  TButton::Start();
  // The stored setting replaces the isOn value set in the scene. Only the image is refreshed;
  // going through OnChanged would write the setting straight back.
  isOn = Music::IsEnabled();
  UpdateImage();
}

void ButtonMusicToggle::OnChanged() { Music::SetEnabled(isOn, true); }

void ButtonSoundToggle::Start() {
  TButton::Start();
  isOn = Sound::IsEnabled();
  UpdateImage();
}

void ButtonSoundToggle::OnChanged() { Sound::SetEnabled(isOn); }

void ButtonAimGuideToggle::Start() {
  TButton::Start();
  isOn = AimGuide::IsEnabled();
  UpdateImage();
}

void ButtonAimGuideToggle::OnChanged() { AimGuide::SetEnabled(isOn); }

}  // namespace Brivel
