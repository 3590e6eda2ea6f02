/*
 * Shows queued messages in a cycle: Enqueue stamps and stores a message, ShowOldest picks one,
 * Show displays it and schedules Hide, and Hide's own delay ends by calling ShowOldest again.
 * isShowing stays set through the hide animation, which keeps the next message from starting
 * early.
 */
#include "shell/Toast.h"

#include "platform/engine/World.h"
#include "shell/Texts.h"
#include "shell/Timer.h"
#include "ui/TextLayout.h"

namespace Brivel {

Toast* Toast::instance = nullptr;

void Toast::Awake() { instance = this; }

void Toast::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Toast::ShowMessage(std::string_view text, float duration) {
  if (instance) instance->Enqueue(text, duration);
}

void Toast::Enqueue(std::string_view text, float duration) {
  queue.push_back({std::string(text), duration, world().time()});
  ShowOldest();
}

void Toast::ShowOldest() {
  // Show sets isShowing, so the loop ends after one message is shown; it goes round again only
  // past dropped ones.
  while (!queue.empty() && !isShowing) {
    AToast oldest = queue.front();
    queue.pop_front();
    // With the limit at 2, a request made at time 10 is dropped once the time is past 12.
    if (oldest.requestTime < world().time() - kMaxWaitSeconds) continue;
    Show(oldest);
  }
}

void Toast::Show(const AToast& toast) {
  SetChildrenActive(true);
  if (messageTransform) SetText(*messageTransform, toast.msg);
  StartRoutine(FitBackground());
  if (auto* animator = GetComponent<eng::Animator>()) animator->SetBool("show", true);
  Timer::ScheduleRT(this, toast.duration, [this] { Hide(); });
  isShowing = true;
}

// The text's size is known a frame after it is set.
eng::Routine Toast::FitBackground() {
  co_await eng::NextFrame();
  if (!backgroundTransform || !messageTransform) co_return;
  // Only the width follows the text: a preferred width of 200 gives a background of 230.
  if (auto* text = messageTransform->GetComponent<eng::UiText>())
    backgroundTransform->sizeDelta.x = ui::PreferredWidth(*text) + kPanelPadding;
}

void Toast::Hide() {
  if (auto* animator = GetComponent<eng::Animator>()) animator->SetBool("show", false);
  // The children stay active for this delay so that the hide animation can be seen.
  Timer::ScheduleRT(this, kHideSeconds, [this] {
    SetChildrenActive(false);
    isShowing = false;
    ShowOldest();
  });
}

void Toast::SetChildrenActive(bool active) {
  for (eng::Transform* child : transform().children()) child->gameObject().SetActive(active);
}

}  // namespace Brivel
