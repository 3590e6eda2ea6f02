#pragma once
// The base of every modal window: shown with a "show" animation and a fading overlay, closed with a
// "close" animation whose end (through DialogAnimationEvent) completes the close and removes it.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"
#include "shell/DialogType.h"

namespace Brivel {

class Dialog : public eng::Component {
 public:
  static constexpr float kOverlayFadeSeconds = 0.25f;

  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::UiImage> overlay;
  eng::Event<Dialog&> onDialogOpened;
  eng::Event<Dialog&> onDialogClosed;
  bool enableEscape = true;
  DialogType dialogType = DialogType::QuitGame;
  bool isShowing = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  virtual void Show();
  virtual void Close();
  virtual void OnCloseComplete();
  // Leaves the screen at once, without animation or callbacks; it stays listed to come back later.
  void Hide();
  // The close button.
  void CloseClick();
  void OnShowComplete() {}
  bool IsShowing() const { return isShowing; }

 private:
  void FadeOverlay(float from, float to);
  eng::Tween overlayFade_;
  float overlayAlpha_ = 1;
};

}  // namespace Brivel
