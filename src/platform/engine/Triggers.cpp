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

}  // namespace eng
