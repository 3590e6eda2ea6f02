#pragma once
// The result dialog: counts the final score up, then submits it to the tournament platform and
// returns to the return scene. The submit flushes the store before it reports the score.
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/Dialog.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class CompleteDialog : public Dialog {
 public:
  static constexpr float kCountDelaySeconds = 0.4f;
  static constexpr float kStepSeconds = 0.01f;
  static constexpr int kCountSteps = 52;
  static constexpr float kSubmitDelaySeconds = 5.0f;

  eng::Ref<eng::Animator> scoreAnim;
  eng::Ref<eng::SceneObject> scoreText;
  int score = 0;
  bool submit = false;

  void Start() override;
  void SubmitScore();

  // The points added per step of the count-up.
  static int CountStep(int total) { return total / kCountSteps > 1 ? total / kCountSteps : 1; }

 private:
  eng::Routine CountUp();
};

}  // namespace Brivel
