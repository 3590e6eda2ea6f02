#pragma once
// Tweens: values and transforms moved over time, on the game clock or the real one.
#include <vector>

namespace eng {

class SceneObject;

class TweenSystem {
 public:
  // Frame step 7.
  void Advance(float gameDelta, float realDelta);
  // Drops every tween of a destroyed object.
  void DropOwner(const SceneObject& owner);
};

}  // namespace eng
