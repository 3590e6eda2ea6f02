#include "platform/engine/Tween.h"

namespace eng {
void TweenSystem::Advance(float, float) {}
void TweenSystem::DropOwner(const SceneObject&) {}
}  // namespace eng
