/*
 * Runs scene changes behind a cover: GotoScene fades out and loads the scene from the fade's
 * callback, and the scene-loaded event then fades back in. Whether a fade is running is read from
 * the animator's state, while the callbacks are timed by DURATION and not by the end of the
 * animation.
 */
#include "shell/ScreenFader.h"

#include <utility>

#include "platform/engine/World.h"
#include "shell/CUtils.h"
#include "shell/Timer.h"

namespace Brivel {

ScreenFader* ScreenFader::instance = nullptr;

void ScreenFader::Awake() { instance = this; }

void ScreenFader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ScreenFader::OnEnable() {
  // Enabling the component again must not subscribe twice, or one load would start several fades.
  if (listening_) return;
  listening_ = true;
  world().OnSceneLoaded(*this, [this](int) {
    if (isActiveAndEnabled()) OnSceneLoaded();
  });
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
  if (animator) animator->SetTrigger("fade_out");
  if (image) image->SetEnabled(true);
  Timer::Schedule(this, DURATION, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
  if (animator) animator->SetTrigger("fade_in");
  eng::Ref<eng::UiImage> cover = image;
  Timer::Schedule(this, DURATION, [cover, onComplete = std::move(onComplete)] {
    // The cover is switched off only after the fade has had its time; doing it at once would cut
    // the fade short.
    if (cover) cover->SetEnabled(false);
    if (onComplete) onComplete();
  });
}

bool ScreenFader::IsIdle() const { return animator && animator->IsInState("Idle"); }

void ScreenFader::GotoScene(int sceneIndex) {
  // Without an animator IsIdle is false, so the request is dropped.
  if (!IsIdle()) return;
  FadeOut([sceneIndex] { CUtils::DoLoadScene(sceneIndex); });
}

void ScreenFader::OnSceneLoaded() {
  if (animator && animator->IsInState("ScreenFader_Out")) FadeIn();
}

}  // namespace Brivel
