/*
 * Switches the badge object on and off and drives the animator's "show" flag, which Alert raises
 * and a delayed call lowers again.
 */
#include "shell/NotificationAlert.h"

#include "platform/engine/SceneObject.h"

namespace Brivel {

void NotificationAlert::Start() {
  if (!anim) anim = GetComponent<eng::Animator>();
  if (notificationObj) notificationObj->SetActive(IsVisible());
}

void NotificationAlert::Alert() {
  if (notificationObj) notificationObj->SetActive(true);
  if (!anim) return;
  anim->SetBool("show", true);
  // The delayed call holds its own reference and checks it, since the animator may be gone or
  // disabled by then.
  eng::Ref<eng::Animator> animator = anim;
  Invoke(
      [animator] {
        if (animator && animator->isActiveAndEnabled()) animator->SetBool("show", false);
      },
      showAnimationTime);
}

void NotificationAlert::HideAlert() {
  if (notificationObj) notificationObj->SetActive(false);
}

}  // namespace Brivel
