#pragma once
// Where and when pick-up items appear, for levels that ask for them. After an explosion group of at
// least `minExplodeBalls` balls, while fewer than `maxItems` placed items are on the board and at
// least `gapTime` seconds have passed since the last one, an item appears with a chance of
// `randomCoef` percent, halfway between the cannon and the middle ball of the group. Its kind is a
// uniform pick among the scene's item templates. Both draws come from the shared source, the chance
// first; nothing is drawn unless every other condition holds.
#include <optional>
#include <vector>

#include "core/LevelData.h"
#include "core/Sphere.h"
#include "platform/engine/Component.h"
#include "platform/engine/KeptStorage.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class ItemPlacement : public eng::Component {
 public:
  static constexpr float kItemRadius = 0.3f;
  // An item never sits this close to the cannon, so a press on the cannon stays a press on it.
  static constexpr float kCannonClearance = 1.0f;

  // The policy of the match controller's object, made on first use.
  static ItemPlacement& Of(eng::SceneObject& owner);

  void OnExplosion(const Sphere::List& group, const ItemConfig& config);
  // The placed items still on the board, oldest first.
  std::vector<eng::Ref<eng::SceneObject>> LiveItems() const;

 private:
  std::optional<eng::Vec3> FreePlace(const Sphere::List& group) const;

  // Made with the policy at a match's first item: kept storage, as the policy is made in play.
  eng::KeptVector<eng::Ref<eng::SceneObject>> placed_;
  std::optional<float> lastPlacedTime_;
};

}  // namespace Brivel
