#pragma once
// The fall counter popup: where a ball fell, shows how many more may fall before the match is lost,
// with a caption that says so, rises, grows, fades in and out (in real time) and goes.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Ui.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class AnimCountFall : public eng::Component {
 public:
  static constexpr float kRise = 1.0f;
  static constexpr float kRiseSeconds = 0.5f;
  static constexpr float kFadeSeconds = 0.35f;

  eng::Ref<eng::SceneObject> text;  // the label on this object
  eng::Ref<eng::TextMesh> caption;  // "falls left" under the number, when the template has one
  eng::Ref<eng::UiCanvasGroup> canvasGroup;
  eng::Tween tweener;  // the running fade

  void Awake() override;
  void Start() override;
  void FadeIn() { Fade(true); }
  void FadeOut() { Fade(false); }

 private:
  void Fade(bool in);
  void SetAlpha(float alpha);
};

// The caption under a count of falls left: "fall left" for the last one, "falls left" otherwise.
const char* FallsLeftCaption(int left);

}  // namespace Brivel
