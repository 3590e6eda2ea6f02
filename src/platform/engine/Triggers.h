#pragma once
// Sphere trigger volumes on the play plane, and the step that reports where they meet.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

class TriggerVolume : public Component {
 public:
  float radius = 0.5f;
  Vec3 center{};  // offset from the object's position

  Vec3 WorldCenter() const;
  void OnEnable() override;
  void OnDisable() override;
};

class TriggerSystem {
 public:
  void Add(TriggerVolume& volume);
  void Remove(TriggerVolume& volume);
  // Frame step 3: finds overlapping volumes and delivers exits, then enters.
  void Step();

  // The enabled volumes that contain the point / overlap the circle, in creation order.
  std::vector<TriggerVolume*> OverlapPoint(Vec2 point) const { return OverlapCircle(point, 0); }
  std::vector<TriggerVolume*> OverlapCircle(Vec2 center, float radius) const;

 private:
  std::vector<TriggerVolume*> volumes_;
};

}  // namespace eng
