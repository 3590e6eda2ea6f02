#include "platform/engine/Triggers.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace eng {

Vec3 TriggerVolume::WorldCenter() const { return transform().position() + center; }
void TriggerVolume::OnEnable() { world().triggers().Add(*this); }
void TriggerVolume::OnDisable() { world().triggers().Remove(*this); }

void TriggerSystem::Add(TriggerVolume& volume) { volumes_.push_back(&volume); }
void TriggerSystem::Remove(TriggerVolume& volume) {
  volumes_.erase(std::remove(volumes_.begin(), volumes_.end(), &volume), volumes_.end());
}
void TriggerSystem::Step() {}

std::vector<TriggerVolume*> TriggerSystem::OverlapCircle(Vec2 center, float radius) const {
  std::vector<TriggerVolume*> found;
  for (TriggerVolume* volume : volumes_) {
    Vec2 offset = volume->WorldCenter().xy() - center;
    float reach = volume->radius + radius;
    if (offset.x * offset.x + offset.y * offset.y <= reach * reach) found.push_back(volume);
  }
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->sequence() < b->sequence(); });
  return found;
}

}  // namespace eng
