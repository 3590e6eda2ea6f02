#pragma once
// Short self-hiding messages, one at a time, in the order asked for. A message that waited more than
// two seconds of game time is dropped; showing and hiding run on real time, so toasts work while the
// game is held still.
#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Ui.h"

namespace Brivel {

class Toast : public eng::Component {
 public:
  struct AToast {
    std::string msg;
    float duration = 0;
    double requestTime = 0;
  };

  static constexpr float kMaxWaitSeconds = 2;
  static constexpr float kHideSeconds = 0.75f;
  static constexpr float kPanelPadding = 30;

  static Toast* instance;

  eng::Ref<eng::UiRect> backgroundTransform;
  eng::Ref<eng::SceneObject> messageTransform;
  bool isShowing = false;
  std::deque<AToast> queue;

  void Awake() override;
  void OnDestroy() override;

  // Queues the message for the scene's toast, when there is one.
  static void ShowMessage(std::string_view text, float duration);
  void Enqueue(std::string_view text, float duration);

 private:
  void ShowOldest();
  void Show(const AToast& toast);
  void Hide();
  void SetChildrenActive(bool active);
  eng::Routine FitBackground();
};

}  // namespace Brivel
