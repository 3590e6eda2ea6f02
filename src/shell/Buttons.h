#pragma once
// The small buttons of the screen flow: scene changes, replay, pause, opening a dialog, the store
// pages, and the two-state switches for music and sound.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"
#include "shell/DialogType.h"
#include "shell/MyButton.h"

namespace Brivel {

// A scene change by a bound key (or by whoever calls LoadScene).
class GotoScene : public eng::Component {
 public:
  int sceneIndex = 0;
  bool useScreenFader = false;
  bool useKeyCode = false;
  eng::Key keyCode = eng::Key::None;

  void Update() override;
  virtual void LoadScene();
};

class ButtonGotoScene : public MyButton {
 public:
  int sceneIndex = 0;
  bool useScreenFader = false;
  bool useKeyCode = false;
  eng::Key keyCode = eng::Key::None;

  void Update() override;
  void OnButtonClick() override;
};

class ButtonReplay : public MyButton {
 public:
  static constexpr const char* kConfirmMessage = "Do you want to replay the game ?";
  bool showConfirmDialog = false;
  bool useScreenFader = false;

  void OnButtonClick() override;
};

class ButtonPause : public MyButton {
 public:
  void OnButtonClick() override;
};

class ButtonOpenDialog : public MyButton {
 public:
  DialogType dialogType = DialogType::Settings;
  DialogShow dialogShow = DialogShow::REPLACE_CURRENT;

  void OnButtonClick() override;
};

// Opens the store page of more games, the one for the device's maker where it has its own store.
class ButtonMoreGames : public MyButton {
 public:
  void OnButtonClick() override;
};

// Kept on the menu for its look; it does nothing, not even the click sound.
class ButtonRate : public MyButton {
 public:
  void OnButtonClick() override {}
};

// A two-state button showing its `on` or `off` sprite on its own image.
class TButton : public MyButton {
 public:
  bool isOn = true;
  std::string on;
  std::string off;

  void OnButtonClick() override;
  void UpdateImage();

 protected:
  virtual void OnChanged() {}
};

class ButtonMusicToggle : public TButton {
 public:
  void Start() override;

 protected:
  void OnChanged() override;
};

class ButtonSoundToggle : public TButton {
 public:
  void Start() override;

 protected:
  void OnChanged() override;
};

class ButtonAimGuideToggle : public TButton {
 public:
  void Start() override;

 protected:
  void OnChanged() override;
};

}  // namespace Brivel
