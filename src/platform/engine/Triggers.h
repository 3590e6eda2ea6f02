#pragma once
// Sphere trigger volumes on the play plane, and the step that reports where they meet.
//
// Only x and y count (z is depth). Two volumes overlap when their centres are strictly closer than the
// sum of their radii: balls in a chain sit exactly one diameter apart and must not trigger each other.
// Events are per pair of volumes; two volumes on one object never pair.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

class TriggerSystem;

class TriggerVolume : public Component {
 public:
  TriggerVolume() = default;
  ~TriggerVolume() override;

  float radius = 0.5f;
  Vec3 center{};  // offset from the object's position

  Vec3 WorldCenter() const;
  // Final: a volume takes part exactly while it is enabled on an active object.
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class TriggerSystem;
  TriggerSystem* system_ = nullptr;  // set while registered
};

class TriggerSystem {
 public:
  TriggerSystem() = default;
  ~TriggerSystem();
  TriggerSystem(const TriggerSystem&) = delete;
  TriggerSystem& operator=(const TriggerSystem&) = delete;

  // Safe at any time, also from inside a trigger callback. A volume added during a step takes part
  // from the next one; a removed volume drops its pairs without an exit event.
  void Add(TriggerVolume& volume);
  void Remove(TriggerVolume& volume);

  // Frame step 3: finds overlapping volumes and delivers all exits, then all enters. Each list is
  // ordered by the creation sequence of the lower object of a pair, then of the higher one; the
  // lower object's components hear of the other first, in component order. Components receive the
  // events whether or not they themselves are enabled.
  void Step();

  // The enabled volumes that contain the point / overlap the circle, in creation order. Unlike the
  // step, a point exactly on a rim counts as inside: a tap on the edge of a ball hits it.
  std::vector<TriggerVolume*> OverlapPoint(Vec2 point) const { return OverlapCircle(point, 0); }
  std::vector<TriggerVolume*> OverlapCircle(Vec2 center, float radius) const;
  // The same into a caller's buffer (cleared first), so a query every frame need not allocate.
  void OverlapCircle(Vec2 center, float radius, std::vector<TriggerVolume*>& found) const;

  std::size_t volumeCount() const { return volumes_.size(); }
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  // A registered volume as the sweep sees it: bounds along x from the current step.
  struct Entry {
    float minX, maxX, x, y, r;
    TriggerVolume* volume;
    std::uint64_t objectSequence, volumeSequence;
  };
  // Ordered by the objects' creation sequence, then the volumes' (which tells apart two volumes of
  // one object); `a` belongs to the object created first.
  struct Pair {
    std::uint64_t objectA, objectB, volumeA, volumeB;
    TriggerVolume* a;
    TriggerVolume* b;
    bool dead;  // one of its volumes was removed while events were being delivered
  };
  static bool Before(const Pair& x, const Pair& y);
  static Pair MakePair(const Entry& x, const Entry& y);

  void RefreshBounds();
  void SortSweep();
  void FindPairs();
  void DiffPairs();
  void Deliver(std::vector<Pair>& events, bool enter);
  void DeliverTo(SceneObject& receiver, SceneObject& other, const Pair& pair, bool enter);

  std::vector<TriggerVolume*> volumes_;  // creation order
  std::vector<Entry> sweep_;             // kept in x order between steps
  std::vector<Pair> pairs_;              // overlapping at the last step, sorted
  std::vector<Pair> found_;              // this step's pairs, sorted
  std::vector<Pair> exits_;
  std::vector<Pair> enters_;
  std::size_t addedSinceSort_ = 0;
  bool stepping_ = false;
};

}  // namespace eng
