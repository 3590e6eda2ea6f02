#pragma once
// Sphere trigger volumes on the play plane, and the step that reports where they meet.
//
// Only x and y count (z is depth). Two volumes overlap when their centres are strictly closer than the
// sum of their radii: balls in a chain sit exactly one diameter apart and must not trigger each other.
// Events are per pair of volumes; two volumes on one object never pair.
#include <cstddef>
#include <cstdint>
#include <utility>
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
  // Its place in the system's rank order; a volume added since the last numbering has none yet.
  static constexpr std::uint32_t kUnranked = ~std::uint32_t{0};
  std::uint32_t rank_ = kUnranked;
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

  // The enabled volumes that contain the point / overlap the circle, in the order their objects were
  // created (then the volumes). Unlike the step, a point exactly on a rim counts as inside: a tap on
  // the edge of a ball hits it.
  std::vector<TriggerVolume*> OverlapPoint(Vec2 point) const { return OverlapCircle(point, 0); }
  std::vector<TriggerVolume*> OverlapCircle(Vec2 center, float radius) const;
  // The same into a caller's buffer (cleared first), so a query every frame need not allocate.
  void OverlapCircle(Vec2 center, float radius, std::vector<TriggerVolume*>& found) const;

  std::size_t volumeCount() const { return registered_; }
  std::size_t pairCount() const;

 private:
  // A registered volume as the broad phase sees it this step: what the sweep reads first, then
  // where its centre and radius come from.
  struct Entry {
    std::uint64_t key;  // its row, then the x of its centre: the sweep order
    float x, y, r;
    std::uint32_t rank;  // of the volume in volumes_
    const TriggerVolume* volume;
    const Transform* transform;
  };
  // Two overlapping volumes by rank, the lower one (its object created first) in the high half.
  using Pair = std::uint64_t;
  // A pair that entered or exited this step; `a` belongs to the object created first.
  struct Event {
    TriggerVolume* a;
    TriggerVolume* b;
    bool dead;  // one of its volumes was removed while events were being delivered
  };
  // Ordered by the objects' creation, then the volumes' (which tells apart two volumes of one object).
  bool Before(Pair x, Pair y) const { return sharedObjects_ ? ObjectsBefore(x, y) : x < y; }
  bool ObjectsBefore(Pair x, Pair y) const;
  bool SameObject(Pair pair) const { return ordinals_[Lower(pair)] == ordinals_[Higher(pair)]; }
  static std::uint32_t Lower(Pair pair) { return static_cast<std::uint32_t>(pair >> 32); }
  static std::uint32_t Higher(Pair pair) { return static_cast<std::uint32_t>(pair); }
  Event EventOf(Pair pair) const { return {volumes_[Lower(pair)], volumes_[Higher(pair)], false}; }

  struct Rows {
    float radius;  // volumes up to this radius go in rows
    double scale;  // rows per unit of y
  };
  // What a full board holds: balls, shots, bounds and the cannon, and the pairs among them.
  static constexpr std::size_t kFullBoard = 512, kFullBoardPairs = 4 * kFullBoard;
  void Reserve();
  static bool CreatedBefore(const TriggerVolume* a, const TriggerVolume* b);
  void Renumber();
  void Merge();
  void RenumberSweep();
  void RenumberPairs();
  void RefreshBounds();
  void Resize(float rowRadius);
  static void Measure(Entry& entry, Rows rows);
  static std::uint64_t KeyOf(const Entry& entry, Rows rows);
  static std::uint32_t RowOf(double y, double scale);
  // The row entries (before `end` in the sweep) in the rows a large volume can reach.
  std::pair<std::size_t, std::size_t> RowsReachedBy(const Entry& large, std::size_t end) const;
  void SortSweep();
  std::size_t FindPairs();
  static void Test(const Entry& e, const Entry& f, Pair* out, std::size_t& found);
  void MeetLarge(std::size_t firstLarge);
  std::size_t SetOf(std::uint32_t rank) const;
  void MarkLarge(std::size_t firstLarge);
  void HitLarge(std::size_t firstLarge);
  void GiveBackLarge();
  void TakeLarge();
  void DiffLarge();
  void RenumberLarge(std::size_t oldStride);
  static Pair LargePair(std::uint32_t large, std::uint32_t other);
  static std::size_t Stride(std::size_t ranks) { return (ranks + 7) / 8 * 8; }
  template <class Visit>
  static void ForEachMember(const std::uint8_t* set, std::size_t stride, Visit visit);
  void DropSameObject();
  void MatchPairs();
  void CancelMoved();
  void SortForDelivery(std::vector<Pair>& pairs);
  void ToEvents(const std::vector<Pair>& pairs, std::vector<Event>& events) const;
  void InsertInOrder(std::vector<Pair>& pairs) const;
  template <class Rank>
  void CountByObject(const std::vector<Pair>& from, std::vector<Pair>& to, Rank rankOf);
  void Deliver(std::vector<Event>& events, bool enter);

  // By object creation, then volume creation: the rank order of the last numbering. A volume removed
  // since leaves a null until the next, one added waits in pending_ (in no order) until then.
  std::vector<TriggerVolume*> volumes_;
  std::vector<TriggerVolume*> pending_;
  std::vector<TriggerVolume*> merged_;  // the next numbering's volumes_, while it is made
  std::size_t registered_ = 0;
  std::vector<std::uint32_t> ordinals_;  // of each rank's object among the objects with volumes
  std::vector<Entry> sweep_;             // kept in (row, x) order between steps
  // The pairs overlapping at the last step, but for those kept in the large volumes' sets, in the
  // order the sweep met them and each as it met it: its lower rank in either half.
  std::vector<Pair> pairs_;
  std::vector<Pair> hits_;  // this step's pairs the same way; only the first hitCount_ hold
  std::size_t hitCount_ = 0;
  std::vector<Pair> entered_, exited_;  // this step's changes, the lower rank first
  std::vector<Pair> bucketed_;          // the same between two counting passes (see SortForDelivery)
  std::vector<std::uint32_t> buckets_;
  std::vector<std::pair<std::uint64_t, Pair>> keyed_;  // by objects, then volumes (see SortForDelivery)
  // The ranks of the volumes too large for the rows at the last step and at this one, in rank order,
  // and the set of volumes each overlaps: a flag by rank, Stride(rankCount_) of them (see MeetLarge).
  std::vector<std::uint32_t> largeRanks_, largeNow_;
  std::vector<std::uint8_t> sets_, setsNow_;
  bool largeKept_ = true;                // the same ones as at the last step
  std::vector<std::uint32_t> newRanks_;  // by the rank each volume had before a renumbering
  std::vector<Event> exits_;
  std::vector<Event> enters_;
  std::uint32_t rankCount_ = 0;  // volumes at the last renumbering
  std::size_t added_ = 0;
  bool sharedObjects_ = false;  // some object has more than one volume
  // Rows fit all but the few largest volumes: a play-area bound or a cannon must not make them tall.
  static constexpr std::size_t kMostLarge = 8;
  struct Largest {
    float top[kMostLarge + 1]{};  // descending
    std::size_t count = 0;
    // Most volumes are no larger than the smallest kept: that test is inline.
    void Offer(float r) {
      if (count == kMostLarge + 1 && r <= top[kMostLarge]) return;
      Insert(r);
    }
    void Insert(float r);
    float RowRadius() const { return count ? top[count - 1] : 0; }
  };
  float rowRadius_ = -1;  // see Rows
  double rowScale_ = 0;
  bool renumber_ = false;
  bool resort_ = false;
  bool stepping_ = false;
};

}  // namespace eng
