/*
 * Places an effect at a ball's position plus the offset, so it stands right before its first
 * Update, then copies the ball's position again at each Update while the target lives.
 */
#include "core/FollowTarget.h"

#include "platform/engine/World.h"

namespace Brivel {

void FollowTarget::Update() {
  if (target) transform().SetPosition(target->transform().position() + offset);
}

eng::SceneObject& ShowFollowingEffect(eng::Component& ball, const std::string& effectTemplate) {
  eng::SceneObject& effect = ball.world().Instantiate(effectTemplate, ball.transform().position() + kBallEffectOffset);
  auto& follow = effect.AddComponent<FollowTarget>();
  follow.target = &ball.gameObject();
  follow.offset = kBallEffectOffset;
  return effect;
}

}  // namespace Brivel
