#pragma once
// Keeps an effect at a fixed offset from a ball while the ball lives; it stays where it was after.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class FollowTarget : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> target;
  eng::Vec3 offset{};

  void Update() override;
};

// The effects shown on a ball (repaint, reveal) sit just in front of it and follow it.
inline constexpr eng::Vec3 kBallEffectOffset{0, 0, -1};
eng::SceneObject& ShowFollowingEffect(eng::Component& ball, const std::string& effectTemplate);

}  // namespace Brivel
