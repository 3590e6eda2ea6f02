#include "platform/engine/Triggers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/BitCast.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Sweep keys: the row in the high half, the lower x bound in the low half.
constexpr std::uint64_t kSentinel = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kOutOfSweep = kSentinel - 1;  // NaN or infinite positions
constexpr std::uint32_t kLargeRow = 0xFFFFFFF0u;      // after every real row, see KeyOf
constexpr std::uint64_t kLargeStart = std::uint64_t{kLargeRow} << 32;
constexpr double kRowClamp = 1 << 30;
// Past this many new volumes a full sort beats inserting each into the kept order.
constexpr std::size_t kBulkAdd = 16;
// Past this many pairs under one object a full sort beats inserting each.
constexpr std::uint32_t kInsertionRun = 16;
// Past this many pairs in row order, inserting them costs more than meeting them in creation order.
constexpr std::size_t kRankWalkFrom = 4;

std::uint64_t Pack(std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; }

// The float's bits rearranged so that unsigned order is numeric order.
std::uint32_t Ordered(float value) {
  auto bits = std::bit_cast<std::uint32_t>(value);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// A negative or NaN radius is a point.
float UsableRadius(float radius) { return radius > 0 ? radius : 0; }

// The common unparented case without a call: every volume is measured every step.
inline Vec3 CentreOf(const TriggerVolume& volume, const Transform& transform) {
  return (transform.parent() ? transform.position() : transform.localPosition()) + volume.center;
}

template <class T>
void EraseIf(std::vector<T>& list, auto predicate) {
  list.erase(std::remove_if(list.begin(), list.end(), predicate), list.end());
}

}  // namespace

// ---------------------------------------------------------------- TriggerVolume

TriggerVolume::~TriggerVolume() {
  if (system_) system_->Remove(*this);
}

Vec3 TriggerVolume::WorldCenter() const { return transform().position() + center; }

void TriggerVolume::OnEnable() { world().triggers().Add(*this); }

void TriggerVolume::OnDisable() {
  if (system_) system_->Remove(*this);
}

// ---------------------------------------------------------------- membership

TriggerSystem::~TriggerSystem() {
  for (TriggerVolume* volume : volumes_) volume->system_ = nullptr;
}

void TriggerSystem::Add(TriggerVolume& volume) {
  if (volume.system_ == this) return;
  if (volume.system_) volume.system_->Remove(volume);
  volume.system_ = this;
  auto key = [](const TriggerVolume* v) { return std::pair{v->gameObject().sequence(), v->sequence()}; };
  auto at = std::upper_bound(volumes_.begin(), volumes_.end(), &volume,
                             [&](const TriggerVolume* a, const TriggerVolume* b) { return key(a) < key(b); });
  volumes_.insert(at, &volume);
  volume.rank_ = TriggerVolume::kUnranked;  // it has no pairs yet
  // Bounds are filled in by the next step; until then the sweep never looks at it.
  Entry entry{kOutOfSweep, kInfinity, -kInfinity, 0, 0, 0, 0, 0, 0, &volume, &volume.gameObject().transform()};
  sweep_.push_back(entry);
  ++added_;
  renumber_ = true;
}

void TriggerSystem::Remove(TriggerVolume& volume) {
  if (volume.system_ != this) return;
  volume.system_ = nullptr;
  TriggerVolume* gone = &volume;
  volumes_.erase(std::find(volumes_.begin(), volumes_.end(), gone));
  EraseIf(sweep_, [gone](const Entry& entry) { return entry.volume == gone; });
  // Ranks stay those of the last numbering until the next, the same ones the pairs' keys hold.
  const std::uint32_t rank = volume.rank_;
  if (rank != TriggerVolume::kUnranked) EraseIf(pairs_, [rank](const Pair& pair) { return Involves(pair, rank); });
  // Events still waiting in this step are struck out in place: the lists are being walked.
  for (std::vector<Event>* events : {&exits_, &enters_})
    for (Event& event : *events)
      if (event.a == gone || event.b == gone) event.dead = true;
  renumber_ = true;
}

void TriggerSystem::Renumber() {
  newRanks_.assign(rankCount_, 0);
  objectCount_ = 0;
  const SceneObject* last = nullptr;
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    TriggerVolume& volume = *volumes_[i];
    if (&volume.gameObject() != last) ++objectCount_;
    last = &volume.gameObject();
    volume.ordinal_ = objectCount_ - 1;
    if (volume.rank_ != TriggerVolume::kUnranked) newRanks_[volume.rank_] = static_cast<std::uint32_t>(i);
    volume.rank_ = static_cast<std::uint32_t>(i);
  }
  rankCount_ = static_cast<std::uint32_t>(volumes_.size());
  for (Entry& entry : sweep_) {
    entry.ordinal = entry.volume->ordinal_;
    entry.rank = entry.volume->rank_;
  }
  // Numbers shift but never change order, so the kept pairs stay sorted under their new keys.
  for (Pair& pair : pairs_)
    pair = Keyed(*volumes_[newRanks_[pair.volumes >> 32]], *volumes_[newRanks_[pair.volumes & 0xFFFFFFFFu]]);
  renumber_ = false;
}

// ---------------------------------------------------------------- the step

void TriggerSystem::Step() {
  if (stepping_) return;  // a callback that steps the world again does not re-enter
  stepping_ = true;
  struct Done {
    TriggerSystem& system;
    ~Done() {
      system.exits_.clear();
      system.enters_.clear();
      system.stepping_ = false;
    }
  } done{*this};
  if (renumber_) Renumber();
  RefreshBounds();
  SortSweep();
  FindPairs();
  SortFound();
  DiffPairs();
  // From here the new set is the current one, so removals during delivery strike pairs from it.
  pairs_.swap(found_);
  Deliver(exits_, false);
  Deliver(enters_, true);
}

// In double, so that even far from the origin rounding cannot put overlapping volumes two rows apart;
// shifted to be positive so that truncation is the floor.
inline std::uint32_t TriggerSystem::RowOf(double y, double scale) {
  double q = std::clamp(y * scale, -kRowClamp, kRowClamp) + 2 * kRowClamp;
  return static_cast<std::uint32_t>(q);
}

// Rows are a little taller than the largest row diameter, so volumes in rows never meet two rows
// apart; a larger volume goes after all rows and is tested against everything.
inline std::uint64_t TriggerSystem::KeyOf(const Entry& entry, Rows rows) {
  return Pack(entry.r <= rows.radius ? RowOf(entry.y, rows.scale) : kLargeRow, Ordered(entry.minX));
}

inline void TriggerSystem::Measure(Entry& entry, Rows rows) {
  const TriggerVolume& volume = *entry.volume;
  Vec3 centre = CentreOf(volume, *entry.transform);
  float r = UsableRadius(volume.radius);
  // Widened by a hair so that rounding in the bounds never drops a pair the exact test accepts.
  float pad = 1e-5f * (1 + std::fabs(centre.x) + r);
  entry.minX = centre.x - r - pad;
  entry.maxX = centre.x + r + pad;
  entry.x = centre.x;
  entry.y = centre.y;
  entry.r = r;
  entry.maxBits = Ordered(entry.maxX);
  bool usable = entry.minX <= entry.maxX && std::isfinite(centre.y);
  entry.key = usable ? KeyOf(entry, rows) : kOutOfSweep;
}

void TriggerSystem::RefreshBounds() {
  const Rows rows{rowRadius_, rowScale_};
  float widest = 0;
  Largest largest;
  Entry* all = sweep_.data();
  const std::size_t count = sweep_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Measure(all[i], rows);
    if (all[i].key != kOutOfSweep) {
      largest.Offer(all[i].r);
      if (all[i].r <= rows.radius) widest = std::max(widest, all[i].maxX - all[i].minX);
    }
    // Things move little between steps, so the kept order is nearly sorted and inserting each
    // entry as it is measured is near-linear.
    if (i > 0 && all[i].key < all[i - 1].key) {
      Entry moving = all[i];
      std::size_t j = i;
      for (; j > 0 && moving.key < all[j - 1].key; --j) all[j] = all[j - 1];
      all[j] = moving;
    }
  }
  widest_ = widest * (1 + 1e-4f) + 1e-6f;
  // The rows keep their size while it still fits the volumes now there, both ways: rows sized by a
  // large volume that was alone at first would otherwise stay that tall, and every row would hold
  // many neighbours to test. Otherwise they are sized again and every key moves.
  if (largest.RowRadius() == rows.radius) return;
  Resize(largest.RowRadius());
}

void TriggerSystem::Resize(float rowRadius) {
  rowRadius_ = rowRadius;
  rowScale_ = 1 / (rowRadius_ > 0 ? 2.0 * rowRadius_ * (1 + 1e-4) : 1.0);
  const Rows rows{rowRadius_, rowScale_};
  float widest = 0;
  for (Entry& entry : sweep_) {
    if (entry.key == kOutOfSweep) continue;
    entry.key = KeyOf(entry, rows);
    if (entry.r <= rows.radius) widest = std::max(widest, entry.maxX - entry.minX);
  }
  widest_ = widest * (1 + 1e-4f) + 1e-6f;
  resort_ = true;
}

void TriggerSystem::Largest::Insert(float r) {
  std::size_t at = count < kMostLarge + 1 ? count++ : kMostLarge;
  for (; at > 0 && top[at - 1] < r; --at) top[at] = top[at - 1];
  top[at] = r;
}

void TriggerSystem::SortSweep() {
  // After many additions, or when every row moved, one full sort beats inserting one by one.
  if (resort_ || added_ > kBulkAdd)
    std::sort(sweep_.begin(), sweep_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  resort_ = false;
  added_ = 0;
}

// Within a row, a sweep along x; then the stretch of the next row whose x bounds can reach. A
// sentinel ends every walk, so each loop tests one key.
void TriggerSystem::FindPairs() {
  sweep_.push_back({kSentinel, kInfinity, -kInfinity, 0, 0, 0, 0, 0, 0, nullptr, nullptr});
  if (hits_.empty()) hits_.resize(64);
  Pair* out = hits_.data();
  std::size_t found = 0, room = hits_.size();
  const Entry* all = sweep_.data();
  const std::size_t entries = sweep_.size();
  // One volume meets at most every other one, so room for that many before each volume's walk keeps
  // the test itself free of a capacity check.
  auto makeRoom = [&] {
    if (room - found >= entries) return;
    hits_.resize(std::max(2 * room, found + entries));
    out = hits_.data();
    room = hits_.size();
  };
  // Written without a branch on the outcome, which is a coin toss for neighbours in a chain.
  auto test = [&](std::size_t i, std::size_t j) {
    const Entry& e = all[i];
    const Entry& f = all[j];
    float dx = f.x - e.x, dy = f.y - e.y, reach = e.r + f.r;
    out[found] = MakePair(e, f);
    found += (dx * dx + dy * dy < reach * reach) & (f.ordinal != e.ordinal);
  };
  std::size_t cursor = 0;  // into the next row; only moves forward
  std::size_t i = 0;
  for (; all[i].key < kLargeStart; ++i) {
    makeRoom();
    const Entry& e = all[i];
    const auto row = static_cast<std::uint32_t>(e.key >> 32);
    const std::uint64_t sameRowEnd = Pack(row, e.maxBits);
    for (std::size_t j = i + 1; all[j].key <= sameRowEnd; ++j) test(i, j);
    // Entries starting further left than the widest span cannot reach e, nor any later entry of its row.
    const std::uint64_t nextRowStart = Pack(row + 1, Ordered(e.minX - widest_));
    const std::uint64_t nextRowEnd = Pack(row + 1, e.maxBits);
    cursor = std::max(cursor, i + 1);
    while (all[cursor].key < nextRowStart) ++cursor;
    for (std::size_t j = cursor; all[j].key <= nextRowEnd; ++j) test(i, j);
  }
  // A volume too large for the rows meets those of the rows it can reach, then the large ones before it.
  const std::size_t firstLarge = i;
  bool ranked = false;
  for (; all[i].key < kOutOfSweep; ++i) {
    makeRoom();
    const auto [from, to] = RowsReachedBy(all[i], firstLarge);
    if (LeadsMost(all[i], to - from, firstLarge)) {
      // A play-area bound made before the balls is the lower of a pair with nearly every one of them:
      // met in creation order, that run of pairs needs no sort.
      if (!ranked) RankSweep();
      ranked = true;
      for (std::uint32_t j : byRank_)
        if (j >= from && j < to) test(j, i);
    } else {
      for (std::size_t j = from; j < to; ++j) test(j, i);
    }
    for (std::size_t j = firstLarge; j < i; ++j) test(j, i);
  }
  sweep_.pop_back();
  hitCount_ = found;
}

// Walking every row entry in creation order costs about what sorting the pairs found in row order
// saves once a large volume reaches most of them and comes before most of them.
bool TriggerSystem::LeadsMost(const Entry& large, std::size_t reached, std::size_t rowEntries) {
  return reached >= kRankWalkFrom && 2 * reached >= rowEntries && 2 * std::size_t{large.rank} < rowEntries;
}

void TriggerSystem::RankSweep() {
  byRank_.resize(sweep_.size() - 1);  // without the sentinel
  for (std::size_t k = 0; k + 1 < sweep_.size(); ++k) byRank_[sweep_[k].rank] = static_cast<std::uint32_t>(k);
}

// A row volume meets the large one only within the sum of their radii in y, so only rows that far
// away count; widened by a little more than rounding in the overlap test can accept, then by a row.
std::pair<std::size_t, std::size_t> TriggerSystem::RowsReachedBy(const Entry& large, std::size_t end) const {
  const double reach = (static_cast<double>(large.r) + rowRadius_) * (1 + 1e-5);
  const std::uint32_t lowest = RowOf(large.y - reach, rowScale_) - 1, highest = RowOf(large.y + reach, rowScale_) + 1;
  auto byKey = [](const Entry& entry, std::uint64_t key) { return entry.key < key; };
  const Entry* rows = sweep_.data();
  const Entry* from = std::lower_bound(rows, rows + end, Pack(lowest, 0), byKey);
  const Entry* to = std::lower_bound(from, rows + end, Pack(highest + 1, 0), byKey);
  return {static_cast<std::size_t>(from - rows), static_cast<std::size_t>(to - rows)};
}

// A counting sort by the lower object, then a short insertion sort within each object's pairs.
void TriggerSystem::SortFound() {
  const Pair* hits = hits_.data();
  buckets_.assign(objectCount_ + 1, 0);
  std::uint32_t* buckets = buckets_.data();
  for (std::size_t k = 0; k < hitCount_; ++k) ++buckets[FirstOf(hits[k]) + 1];
  std::uint32_t largest = 0;  // the most pairs one object is the lower of
  for (std::size_t k = 1; k <= objectCount_; ++k) {
    largest = std::max(largest, buckets[k]);
    buckets[k] += buckets[k - 1];
  }
  found_.resize(hitCount_);
  Pair* found = found_.data();
  for (std::size_t k = 0; k < hitCount_; ++k) found[buckets[FirstOf(hits[k])]++] = hits[k];
  // A large volume that reaches only some rows is the lower of many pairs that the sweep finds in row
  // order: inserting those one by one is quadratic, so such runs are sorted whole first. A run met in
  // creation order (see FindPairs) is left to the insertion below.
  if (largest > kInsertionRun) {
    std::uint32_t start = 0;
    for (std::size_t k = 0; k < objectCount_; ++k) {
      const std::uint32_t end = buckets[k];  // now the end of object k's run
      if (end - start > kInsertionRun && Descents(found + start, found + end) > kInsertionRun)
        std::sort(found + start, found + end, Before);
      start = end;
    }
  }
  for (std::size_t i = 1; i < hitCount_; ++i) {
    if (!Before(found[i], found[i - 1])) continue;
    Pair moving = found[i];
    std::size_t j = i;
    for (; j > 0 && Before(moving, found[j - 1]); --j) found[j] = found[j - 1];
    found[j] = moving;
  }
}

// Both lists are sorted and mostly the same from one step to the next.
void TriggerSystem::DiffPairs() {
  exits_.clear();
  enters_.clear();
  const Pair* before = pairs_.data();
  const Pair* now = found_.data();
  const std::size_t beforeCount = pairs_.size(), nowCount = found_.size();
  std::size_t i = 0, j = 0;
  while (i < beforeCount && j < nowCount) {
    // Most pairs stay: a run of equal keys is passed over in a tight loop.
    const std::size_t run = std::min(beforeCount - i, nowCount - j);
    std::size_t k = 0;
    while (k < run && before[i + k].objects == now[j + k].objects && before[i + k].volumes == now[j + k].volumes) ++k;
    i += k, j += k;
    if (k == run) break;
    if (Before(before[i], now[j]))
      exits_.push_back(EventOf(before[i++]));
    else
      enters_.push_back(EventOf(now[j++]));
  }
  for (; i < beforeCount; ++i) exits_.push_back(EventOf(before[i]));
  for (; j < nowCount; ++j) enters_.push_back(EventOf(now[j]));
}

// Both lists hold this step's ranks, so the volumes are where the ranks say.
TriggerSystem::Event TriggerSystem::EventOf(const Pair& pair) const {
  const auto a = static_cast<std::uint32_t>(pair.volumes >> 32), b = static_cast<std::uint32_t>(pair.volumes);
  return {volumes_[a], volumes_[b], false};
}

void TriggerSystem::Deliver(std::vector<Event>& events, bool enter) {
  // Callbacks never resize the list (removals only mark), so indices and references stay valid.
  for (std::size_t k = 0; k < events.size(); ++k) {
    const Event& event = events[k];
    if (event.dead) continue;
    SceneObject& a = event.a->gameObject();
    SceneObject& b = event.b->gameObject();
    DeliverTo(a, b, event, enter);
    DeliverTo(b, a, event, enter);
  }
}

void TriggerSystem::DeliverTo(SceneObject& receiver, SceneObject& other, const Event& event, bool enter) {
  // Components added by a callback wait for the next event.
  const std::size_t count = receiver.components().size();
  for (std::size_t c = 0; c < count && c < receiver.components().size() && !event.dead; ++c) {
    Component& component = *receiver.components()[c];
    if (!component.IsAlive()) continue;
    if (enter)
      component.OnTriggerEnter(other);
    else
      component.OnTriggerExit(other);
  }
}

std::uint32_t TriggerSystem::Descents(const Pair* from, const Pair* to) {
  std::uint32_t count = 0;
  for (const Pair* p = from + 1; p < to; ++p) count += Before(*p, p[-1]);
  return count;
}

bool TriggerSystem::Before(const Pair& x, const Pair& y) {
  return x.objects != y.objects ? x.objects < y.objects : x.volumes < y.volumes;
}

TriggerSystem::Pair TriggerSystem::MakePair(const Entry& x, const Entry& y) {
  // Ranks follow object creation, so the lower rank is the object created first.
  const Entry& first = x.rank < y.rank ? x : y;
  const Entry& second = &first == &x ? y : x;
  return {Pack(first.ordinal, second.ordinal), Pack(first.rank, second.rank)};
}

TriggerSystem::Pair TriggerSystem::Keyed(const TriggerVolume& a, const TriggerVolume& b) {
  return {Pack(a.ordinal_, b.ordinal_), Pack(a.rank_, b.rank_)};
}

bool TriggerSystem::Involves(const Pair& pair, std::uint32_t rank) {
  return pair.volumes >> 32 == rank || static_cast<std::uint32_t>(pair.volumes) == rank;
}

// ---------------------------------------------------------------- queries

std::vector<TriggerVolume*> TriggerSystem::OverlapCircle(Vec2 center, float radius) const {
  std::vector<TriggerVolume*> found;
  OverlapCircle(center, radius, found);
  return found;
}

void TriggerSystem::OverlapCircle(Vec2 center, float radius, std::vector<TriggerVolume*>& found) const {
  // Live positions, not the sweep's: objects move in Update after the step, and a scan of a few
  // hundred volumes costs about what refreshing the sweep would.
  found.clear();
  for (TriggerVolume* volume : volumes_) {
    Vec2 offset = CentreOf(*volume, volume->gameObject().transform()).xy() - center;
    float reach = UsableRadius(volume->radius) + radius;
    if (reach >= 0 && offset.x * offset.x + offset.y * offset.y <= reach * reach) found.push_back(volume);
  }
}

}  // namespace eng
