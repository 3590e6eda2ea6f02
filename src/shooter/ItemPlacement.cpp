/*
 * Decides after an explosion group whether a pick-up item appears and where. The cheap conditions
 * come first, then the search for a free place, and the random draws last. The list of placed
 * items and the time of the last placement carry over between calls and limit how many items
 * appear and how often.
 */
#include "shooter/ItemPlacement.h"

#include <algorithm>
#include <string>

#include "core/MatchDraws.h"
#include "core/MonoUtils.h"
#include "match/MainController.h"
#include "platform/engine/World.h"
#include "shooter/BallShooter.h"

namespace Brivel {

ItemPlacement& ItemPlacement::Of(eng::SceneObject& owner) {
  if (auto* placement = owner.GetComponent<ItemPlacement>()) return *placement;
  return owner.AddComponent<ItemPlacement>();
}

std::vector<eng::Ref<eng::SceneObject>> ItemPlacement::LiveItems() const {
  std::vector<eng::Ref<eng::SceneObject>> live;
  for (const auto& item : placed_)
    if (item) live.push_back(item);
  return live;
}

// Halfway between the cannon and the group's middle ball, unless that is on the cannon or on an item.
std::optional<eng::Vec3> ItemPlacement::FreePlace(const Sphere::List& group) const {
  if (group.empty() || !BallShooter::instance) return std::nullopt;
  // Size 5 gives index 2; an even size takes the later of the two middle balls, so 4 also gives
  // index 2.
  const Sphere* middle = group[group.size() / 2].Peek();
  eng::Transform* cannon = BallShooter::instance->transform().parent();
  if (!middle || !cannon) return std::nullopt;
  eng::Vec3 from = cannon->position();
  eng::Vec3 place = (from + middle->transform().position()) * 0.5f;
  place.z = 0;
  // The place is a midpoint, so with everything at z 0 a ball 1.8 from the cannon gives 0.9 and is
  // refused.
  if (eng::Distance(place, from) < kCannonClearance) return std::nullopt;
  for (const auto& item : placed_)
    if (item && eng::Distance(item->transform().position(), place) < 2 * kItemRadius) return std::nullopt;
  return place;
}

void ItemPlacement::OnExplosion(const Sphere::List& group, const ItemConfig& config) {
  MainController* match = MainController::instance;
  const MonoUtils* registry = MonoUtils::instance.get();
  if (!match || match->status != MainController::Status::Playing || !registry || registry->items.empty()) return;
  if (static_cast<int>(group.size()) < config.minExplodeBalls) return;
  // Items already gone are dropped before counting, or they would still fill places under
  // maxItems.
  std::erase_if(placed_, [](const eng::Ref<eng::SceneObject>& item) { return !item; });
  if (static_cast<int>(placed_.size()) >= config.maxItems) return;
  float now = eng::Time::time();
  // No time is stored before the first item, so that one never waits for the gap.
  if (lastPlacedTime_ && now - *lastPlacedTime_ < config.gapTime) return;
  std::optional<eng::Vec3> place = FreePlace(group);
  if (!place) return;
  eng::RandomSource& source = MatchDraws::Specials();
  // With randomCoef 25, a draw of 0.2 gives 20 and places an item, while 0.25 gives 25 and does
  // not.
  if (source.RandomValue() * 100 >= config.randomCoef) return;
  int kind = source.RandomRange(0, static_cast<int>(registry->items.size()));
  placed_.emplace_back(&world().Instantiate(registry->items[static_cast<std::size_t>(kind)], *place));
  lastPlacedTime_ = now;
}

}  // namespace Brivel
