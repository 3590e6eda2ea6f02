#include "shell/Dialog.h"

#include "platform/engine/Camera.h"
#include "platform/engine/World.h"
#include "shell/Sound.h"

namespace Brivel {

void Dialog::Awake() {
  if (!anim) anim = GetComponent<eng::Animator>();
  if (overlay) overlayAlpha_ = overlay->color.a;
}

void Dialog::Start() {
  if (auto* canvas = GetComponent<eng::UiCanvas>()) {
    canvas->renderMode = eng::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = eng::Camera::main();
  }
}

void Dialog::Update() {
  if (enableEscape && world().input().backKeyDown()) Close();
}

void Dialog::Show() {
  gameObject().SetActive(true);
  isShowing = true;
  if (anim) anim->SetTrigger("show");
  onDialogOpened.Invoke(*this);
  // The overlay dims to the strength it was made with: the board stays in sight behind the dialog.
  FadeOverlay(0, overlayAlpha_);
}

void Dialog::Close() {
  if (!isShowing) return;
  FadeOverlay(overlay ? overlay->color.a : 1, 0);
  if (anim)
    anim->SetTrigger("close");
  else
    OnCloseComplete();
}

void Dialog::OnCloseComplete() {
  isShowing = false;
  onDialogClosed.Invoke(*this);
  world().Destroy(gameObject());
}

void Dialog::Hide() {
  isShowing = false;
  gameObject().SetActive(false);
}

void Dialog::CloseClick() {
  Sound::PlayButton(Sound::Button::Default, 0.5f);
  Close();
}

// The overlay fades in real time, so it also works while the pause dialog holds the game still.
void Dialog::FadeOverlay(float from, float to) {
  if (!overlay) return;
  overlayFade_.Kill();
  overlay->color.a = from;
  eng::Ref<eng::UiImage> image = overlay;
  overlayFade_ = world().tweens().ValueTo(gameObject(), from, to,
                                          [image](float alpha) {
                                            if (image) image->color.a = alpha;
                                          },
                                          {.time = kOverlayFadeSeconds, .realTime = true});
}

}  // namespace Brivel
