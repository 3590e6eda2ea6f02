/*
 * Runs a short-lived popup that counts the falls left. Awake writes the number and caption and
 * shrinks the object to nothing; Start then sets the rise, the growth and the fade-in going
 * together. The end of the growth starts the fade-out, and the end of that destroys the object.
 * Callbacks hold a Ref and test it, since the popup may be gone when they run.
 */
#include "match/AnimCountFall.h"

#include <functional>
#include <string>

#include "match/MainController.h"
#include "platform/engine/Render.h"
#include "platform/engine/World.h"
#include "shell/Texts.h"

namespace Brivel {

void AnimCountFall::Awake() {
  if (!text) text = &gameObject();
  if (!canvasGroup) canvasGroup = GetComponent<eng::UiCanvasGroup>();
  // With no match controller the count of fallen balls is taken as 0, so the full limit is shown.
  int fallen = MainController::instance ? MainController::instance->NumBallFallHoles() : 0;
  int left = MainController::kFallLimit - fallen;
  SetText(*text, std::to_string(left));
  if (caption) caption->text = FallsLeftCaption(left);
  transform().SetLocalScale({0, 0, 0});
}

void AnimCountFall::Start() {
  eng::TweenSystem& tweens = world().tweens();
  tweens.MoveAxis(gameObject(), eng::Axis::Y, transform().localPosition().y + kRise,
                  {.time = kRiseSeconds, .local = true});
  eng::Ref<AnimCountFall> self(this);
  tweens.ScaleTo(gameObject(), {1, 1, 1}, {.time = kFadeSeconds, .realTime = true, .onComplete = [self] {
                                             if (self) self->FadeOut();
                                           }});
  FadeIn();
}

namespace {
// Fading out ends the popup; the completion captures only the popup, which a function holds without
// allocating.
std::function<void()> FadedOut(eng::Ref<AnimCountFall> self, bool in) {
  if (in) return {};
  return [self] {
    if (self) self->world().Destroy(self->gameObject());
  };
}
}  // namespace

void AnimCountFall::Fade(bool in) {
  // The growth and the fade-in last equally long, so the fade-in may still be active when the
  // fade-out begins; ending it first keeps two tweens from writing the alpha at once.
  if (tweener.IsActive()) tweener.Complete();
  eng::Ref<AnimCountFall> self(this);
  // Without a canvas group there is no alpha to read, so a fade starts from its opposite end.
  float from = canvasGroup ? canvasGroup->alpha : (in ? 0.0f : 1.0f);
  tweener = world().tweens().ValueTo(gameObject(), from, in ? 1.0f : 0.0f,
                                     [self](float alpha) {
                                       if (self) self->SetAlpha(alpha);
                                     },
                                     {.time = kFadeSeconds, .realTime = true, .onComplete = FadedOut(self, in)});
}

// World renderers do not read canvas groups, so the popup's own renderers take the alpha as well.
void AnimCountFall::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
  if (auto* mesh = GetComponent<eng::TextMesh>()) mesh->color.a = alpha;
  if (auto* sprite = GetComponent<eng::SpriteRenderer>()) sprite->color.a = alpha;
  if (caption) caption->color.a = alpha;
}

const char* FallsLeftCaption(int left) { return left == 1 ? "fall left" : "falls left"; }

}  // namespace Brivel
