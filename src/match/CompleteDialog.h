#pragma once
// The result dialog: says whether the level was won or the chain reached the hole, shows the stars and
// counts the final score up. After a platform match it then submits the score to the tournament
// platform and returns to the return scene (the submit flushes the store before it reports the score).
// After a match from the map it records the win and offers the next level, a retry and the map.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"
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
  static constexpr int kMapSceneIndex = 3;
  static constexpr const char* kWonTitle = "Level complete";
  static constexpr const char* kLostTitle = "The chain reached the hole";
  static constexpr eng::Color kStarLit = eng::Color::Rgb(0xFFD54A);
  static constexpr eng::Color kStarUnlit = eng::Color{0.15f, 0.17f, 0.25f, 0.9f};

  eng::Ref<eng::Animator> scoreAnim;
  eng::Ref<eng::SceneObject> scoreText;
  eng::Ref<eng::SceneObject> title;
  std::vector<eng::Ref<eng::SceneObject>> stars;
  eng::Ref<eng::SceneObject> platformButtons;  // Continue: the platform's way out
  eng::Ref<eng::SceneObject> mapButtons;       // Next level, Retry, Map
  eng::Ref<eng::SceneObject> nextButton;
  int score = 0;
  bool submit = false;
  bool won = false;
  int starsEarned = 0;
  bool fromMap = false;

  void Start() override;
  void SubmitScore();
  void OnNextLevelClick();
  void OnRetryClick();
  void OnMapClick();

  // The points added per step of the count-up.
  static int CountStep(int total) { return total / kCountSteps > 1 ? total / kCountSteps : 1; }
  // The stars a result shows: none for a loss, at least one for a win.
  static int StarsFor(bool won, int reachedTargets) { return won ? std::max(1, reachedTargets) : 0; }

 private:
  eng::Routine CountUp();
  void ShowResult();
  bool HasLevel(int level);
  int level_ = 0;
};

}  // namespace Brivel
