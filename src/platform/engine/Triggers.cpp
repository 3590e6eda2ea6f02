#include "platform/engine/Triggers.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/engine/BitCast.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

// Sweep keys: the row in the high half, the lower x bound in the low half.
constexpr std::uint64_t kSentinel = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kUnmeasured = kSentinel - 1;  // added since the last step
constexpr std::uint32_t kLargeRow = 0xFFFFFFF0u;      // after every real row, see KeyOf
constexpr std::uint64_t kLargeStart = std::uint64_t{kLargeRow} << 32;
constexpr double kRowClamp = 1 << 30;
// Past this many changes in a step, counting them into place beats sorting them.
constexpr std::size_t kCountFrom = 128;

// No pair has both ranks unranked; the two differ from each other.
constexpr std::uint64_t kNowEnd = ~std::uint64_t{0}, kWasEnd = kNowEnd - 1;
// How far ahead MatchPairs looks for the place where this step's pairs and the last step's meet again.
constexpr std::size_t kResyncReach = 8;
// Past this many new volumes a full sort beats inserting each into the kept order.
constexpr std::size_t kBulkAdd = 16;

std::uint64_t Pack(std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; }

// A pair as the sweep met it, with the lower rank put first.
std::uint64_t LowerFirst(std::uint64_t met) { return (met >> 32) < (met & 0xFFFFFFFFu) ? met : met << 32 | met >> 32; }

// One of the two lists of pairs MatchPairs walks side by side: where it stands, and where the pairs
// it passes over without a match go, the lower rank first.
struct Walk {
  const std::uint64_t* pairs;
  std::size_t count, at;
  std::vector<std::uint64_t>& aside;

  bool Holds(std::size_t ahead) const { return at + ahead < count; }
  std::uint64_t Ahead(std::size_t ahead) const { return pairs[at + ahead]; }
  void SetAside(std::size_t n) {
    for (; n > 0; --n) aside.push_back(LowerFirst(pairs[at++]));
  }
};

// The nearest place ahead on either side where the lists meet again; failing one within reach, the
// pair on each side is set aside.
void Resync(Walk& now, Walk& was) {
  for (std::size_t ahead = 1; ahead <= kResyncReach; ++ahead) {
    if (was.Holds(ahead) && was.Ahead(ahead) == now.Ahead(0)) return was.SetAside(ahead);
    if (now.Holds(ahead) && now.Ahead(ahead) == was.Ahead(0)) return now.SetAside(ahead);
  }
  now.SetAside(1);
  was.SetAside(1);
}

// The float's bits rearranged so that unsigned order is numeric order.
// Negative values have every bit flipped, the others only the sign bit.
std::uint32_t Ordered(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto negative = static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(bits) >> 31);
  return bits ^ (negative | 0x80000000u);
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
  for (TriggerVolume* volume : volumes_)
    if (volume) volume->system_ = nullptr;
  for (TriggerVolume* volume : pending_) volume->system_ = nullptr;
}

// Both cost the same whatever the number of volumes: the lists are put right once, by the next step.
void TriggerSystem::Add(TriggerVolume& volume) {
  if (volume.system_ == this) return;
  if (volume.system_) volume.system_->Remove(volume);
  if (volumes_.capacity() == 0) Reserve();
  volume.system_ = this;
  volume.rank_ = TriggerVolume::kUnranked;  // it has no pairs yet
  pending_.push_back(&volume);
  ++registered_;
  renumber_ = true;
}

void TriggerSystem::Remove(TriggerVolume& volume) {
  if (volume.system_ != this) return;
  volume.system_ = nullptr;
  TriggerVolume* gone = &volume;
  // Its sweep entry and its pairs go at the next numbering, which finds its rank empty.
  if (volume.rank_ != TriggerVolume::kUnranked) {
    volumes_[volume.rank_] = nullptr;
  } else {
    auto at = std::find(pending_.begin(), pending_.end(), gone);
    *at = pending_.back();
    pending_.pop_back();
  }
  --registered_;
  // Events still waiting in this step are struck out in place: the lists are being walked.
  for (std::vector<Event>* events : {&exits_, &enters_})
    for (Event& event : *events)
      if (event.a == gone || event.b == gone) event.dead = true;
  renumber_ = true;
}

// Room for a full board from the first volume on, so that a board filling up in play allocates nothing.
void TriggerSystem::Reserve() {
  for (auto* list : {&volumes_, &pending_, &merged_}) list->reserve(kFullBoard);
  ordinals_.reserve(kFullBoard);
  newRanks_.reserve(kFullBoard);
  sweep_.reserve(kFullBoard + 1);                  // and the sentinel
  hits_.resize(kFullBoardPairs + kFullBoard + 1);  // see FindPairs
  pairs_.reserve(kFullBoardPairs);
  // A step's changes: a board coming in at once, or going.
  for (auto* list : {&entered_, &exited_, &bucketed_}) list->reserve(kFullBoard);
  buckets_.reserve(kFullBoard + 1);
  keyed_.reserve(kCountFrom);
  exits_.reserve(kFullBoard);
  enters_.reserve(kFullBoard);
  largeNow_.reserve(kMostLarge + 1);
  largeRanks_.reserve(kMostLarge + 1);
  sets_.reserve((kMostLarge + 1) * Stride(kFullBoard));
  setsNow_.reserve((kMostLarge + 1) * Stride(kFullBoard));
}

bool TriggerSystem::CreatedBefore(const TriggerVolume* a, const TriggerVolume* b) {
  const std::uint64_t objectA = a->gameObject().sequence(), objectB = b->gameObject().sequence();
  return objectA != objectB ? objectA < objectB : a->sequence() < b->sequence();
}

void TriggerSystem::Renumber() {
  const std::size_t oldStride = Stride(rankCount_);
  Merge();
  newRanks_.assign(rankCount_, TriggerVolume::kUnranked);
  ordinals_.resize(volumes_.size());
  std::uint32_t objects = 0;
  const SceneObject* last = nullptr;
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    TriggerVolume& volume = *volumes_[i];
    if (&volume.gameObject() != last) ++objects;
    last = &volume.gameObject();
    ordinals_[i] = objects - 1;
    if (volume.rank_ != TriggerVolume::kUnranked) newRanks_[volume.rank_] = static_cast<std::uint32_t>(i);
  }
  rankCount_ = static_cast<std::uint32_t>(volumes_.size());
  sharedObjects_ = objects < rankCount_;
  RenumberSweep();
  RenumberPairs();
  RenumberLarge(oldStride);
  for (std::size_t i = 0; i < volumes_.size(); ++i) volumes_[i]->rank_ = static_cast<std::uint32_t>(i);
  renumber_ = false;
}

// The kept volumes without the removed ones, and the added ones put among them.
void TriggerSystem::Merge() {
  std::sort(pending_.begin(), pending_.end(), CreatedBefore);
  merged_.clear();
  auto added = pending_.begin();
  for (TriggerVolume* kept : volumes_) {
    if (!kept) continue;
    for (; added != pending_.end() && CreatedBefore(*added, kept); ++added) merged_.push_back(*added);
    merged_.push_back(kept);
  }
  merged_.insert(merged_.end(), added, pending_.end());
  volumes_.swap(merged_);
}

// Before the volumes learn their new ranks: an entry whose old rank has none left was removed.
void TriggerSystem::RenumberSweep() {
  EraseIf(sweep_, [this](const Entry& entry) { return newRanks_[entry.rank] == TriggerVolume::kUnranked; });
  for (Entry& entry : sweep_) {
    entry.rank = newRanks_[entry.rank];
  }
  // Measured by the next step; until then the sweep never looks at it.
  for (std::uint32_t rank = 0; rank < rankCount_; ++rank) {
    TriggerVolume& volume = *volumes_[rank];
    if (volume.rank_ != TriggerVolume::kUnranked) continue;
    sweep_.push_back({kUnmeasured, 0, 0, 0, rank, &volume, &volume.gameObject().transform()});
    ++added_;
  }
  pending_.clear();
}

// Numbers shift but never change order, so the pairs keep their order and each its halves'.
void TriggerSystem::RenumberPairs() {
  std::size_t kept = 0;
  for (const Pair met : pairs_) {
    const std::uint32_t first = newRanks_[met >> 32], second = newRanks_[met & 0xFFFFFFFFu];
    if (first == TriggerVolume::kUnranked || second == TriggerVolume::kUnranked) continue;
    pairs_[kept++] = Pack(first, second);
  }
  pairs_.resize(kept);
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
  MeetLarge(FindPairs());
  if (sharedObjects_) DropSameObject();
  MatchPairs();
  if (largeKept_)
    DiffLarge();
  else
    TakeLarge();
  // From here the new set is the current one; a volume removed during delivery leaves its pairs at
  // the next numbering.
  if (exited_.empty() && entered_.empty()) return;
  SortForDelivery(exited_);
  SortForDelivery(entered_);
  CancelMoved();
  ToEvents(exited_, exits_);
  ToEvents(entered_, enters_);
  Deliver(exits_, false);
  Deliver(enters_, true);
}

// In double, so that even far from the origin rounding cannot put overlapping volumes two rows apart;
// shifted to be positive so that truncation is the floor. A NaN goes to the lowest row.
inline std::uint32_t TriggerSystem::RowOf(double y, double scale) {
  double q = std::min(kRowClamp, std::max(-kRowClamp, y * scale)) + 2 * kRowClamp;
  return static_cast<std::uint32_t>(q);
}

// Rows are a little taller than the largest row diameter, so volumes in rows never meet two rows
// apart; a larger volume goes after all rows and is tested against everything.
inline std::uint64_t TriggerSystem::KeyOf(const Entry& entry, Rows rows) {
  return Pack(entry.r <= rows.radius ? RowOf(entry.y, rows.scale) : kLargeRow, Ordered(entry.x));
}

// A NaN or infinite coordinate needs no exception: the exact test turns down every pair with one, and
// its key puts it at an end of its row (x) or in an outermost row (y), where it costs a few tests.
inline void TriggerSystem::Measure(Entry& entry, Rows rows) {
  const Vec3 centre = CentreOf(*entry.volume, *entry.transform);
  entry.x = centre.x;
  entry.y = centre.y;
  entry.r = UsableRadius(entry.volume->radius);
  entry.key = KeyOf(entry, rows);
}

void TriggerSystem::RefreshBounds() {
  const Rows rows{rowRadius_, rowScale_};
  Largest largest;
  Entry* all = sweep_.data();
  const std::size_t count = sweep_.size();
  if (count > 0) {
    Measure(all[0], rows);
    largest.Offer(all[0].r);
  }
  for (std::size_t i = 1; i < count; ++i) {
    Measure(all[i], rows);
    largest.Offer(all[i].r);
    // Things move little between steps, so the kept order is nearly sorted and inserting each
    // entry as it is measured is near-linear.
    if (all[i].key < all[i - 1].key) {
      Entry moving = all[i];
      std::size_t j = i;
      for (; j > 0 && moving.key < all[j - 1].key; --j) all[j] = all[j - 1];
      all[j] = moving;
    }
  }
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
  for (Entry& entry : sweep_) entry.key = KeyOf(entry, rows);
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

// Within a row, a sweep along x; then the stretch of the next row whose x can reach. A sentinel ends
// every walk, so each loop tests one key.
//
// The bounds need no widening: a pair the exact test accepts has a rounded |dx| below the rounded sum
// of the radii, so its exact |dx| is below that sum too, and a float below x + reach (or above x - reach)
// is no further than that sum rounded.
std::size_t TriggerSystem::FindPairs() {
  sweep_.push_back({kSentinel, 0, 0, 0, 0, nullptr, nullptr});
  const Entry* all = sweep_.data();
  const std::size_t entries = sweep_.size();
  // One volume meets at most every other one, so room for that many before each volume's walk keeps
  // the test itself free of a capacity check.
  if (hits_.size() < 2 * entries) hits_.resize(2 * entries);
  Pair* out = hits_.data();
  std::size_t found = 0, full = hits_.size() - entries;
  auto makeRoom = [&] {
    if (found <= full) return;
    hits_.resize(2 * hits_.size());
    out = hits_.data();
    full = hits_.size() - entries;
  };
  auto test = [&](const Entry& e, const Entry& f) { Test(e, f, out, found); };
  const float rowRadius = rowRadius_, rowDiameter = 2 * rowRadius_;
  constexpr std::uint64_t kRowMask = ~std::uint64_t{0xFFFFFFFFu}, kNextRow = std::uint64_t{1} << 32;
  const Entry* cursor = all;  // into the next row; only moves forward
  const Entry* e = all;
  for (; e->key < kLargeStart; ++e) {
    makeRoom();
    const std::uint64_t row = e->key & kRowMask;
    const std::uint64_t sameRowEnd = row | Ordered(e->x + (e->r + rowRadius));
    for (const Entry* f = e + 1; f->key <= sameRowEnd; ++f) test(*e, *f);
    // Entries of the next row further left than a row diameter cannot reach e, nor any later entry of its row.
    const std::uint64_t nextRowStart = (row + kNextRow) | Ordered(e->x - rowDiameter);
    while (cursor->key < nextRowStart) ++cursor;
    for (const Entry* f = cursor; f->key <= sameRowEnd + kNextRow; ++f) test(*e, *f);
  }
  sweep_.pop_back();
  hitCount_ = found;
  return static_cast<std::size_t>(e - all);
}

// Written without a branch on the outcome, which is a coin toss for neighbours in a chain. Two
// volumes of one object are dropped afterwards, there being seldom any; the lower rank is put first
// only for the few pairs that changed (see MatchPairs).
inline void TriggerSystem::Test(const Entry& e, const Entry& f, Pair* out, std::size_t& found) {
  float dx = f.x - e.x, dy = f.y - e.y, reach = e.r + f.r;
  out[found] = Pack(e.rank, f.rank);
  found += dx * dx + dy * dy < reach * reach;
}

// ---------------------------------------------------------------- volumes too large for the rows

// A volume too large for the rows meets those of the rows it can reach, then the large ones before it.
// A play-area bound meets nearly every ball every step, so while the same volumes stay large their
// pairs are kept as flags by rank, one set per large volume, and only the flags that changed are events.
// A pair of two large volumes is kept in the set of the higher rank.
void TriggerSystem::MeetLarge(std::size_t firstLarge) {
  largeNow_.clear();
  for (std::size_t i = firstLarge; i < sweep_.size(); ++i) largeNow_.push_back(sweep_[i].rank);
  std::sort(largeNow_.begin(), largeNow_.end());
  largeKept_ = largeNow_ == largeRanks_;
  if (largeKept_) {
    MarkLarge(firstLarge);
  } else {
    HitLarge(firstLarge);
    GiveBackLarge();
  }
}

std::size_t TriggerSystem::SetOf(std::uint32_t rank) const {
  return static_cast<std::size_t>(std::find(largeNow_.begin(), largeNow_.end(), rank) - largeNow_.begin());
}

void TriggerSystem::MarkLarge(std::size_t firstLarge) {
  const std::size_t stride = Stride(rankCount_);
  setsNow_.assign(largeNow_.size() * stride, 0);
  const Entry* all = sweep_.data();
  // Each volume is met once by a large one, so its flag is set once.
  auto mark = [&](const Entry& f, const Entry& large, std::uint8_t* set) {
    float dx = f.x - large.x, dy = f.y - large.y, reach = large.r + f.r;
    set[f.rank] = dx * dx + dy * dy < reach * reach;
  };
  for (std::size_t i = firstLarge; i < sweep_.size(); ++i) {
    std::uint8_t* set = setsNow_.data() + SetOf(all[i].rank) * stride;
    const auto [from, to] = RowsReachedBy(all[i], firstLarge);
    for (std::size_t j = from; j < to; ++j) mark(all[j], all[i], set);
    for (std::size_t j = firstLarge; j < i; ++j) {
      const bool higher = all[i].rank > all[j].rank;
      mark(higher ? all[j] : all[i], higher ? all[i] : all[j],
           higher ? set : setsNow_.data() + SetOf(all[j].rank) * stride);
    }
  }
  if (!sharedObjects_) return;
  // An object's volumes have neighbouring ranks.
  for (std::size_t s = 0; s < largeNow_.size(); ++s) {
    std::uint32_t low = largeNow_[s], high = largeNow_[s];
    const std::uint32_t object = ordinals_[low];
    while (low > 0 && ordinals_[low - 1] == object) --low;
    while (high + 1 < rankCount_ && ordinals_[high + 1] == object) ++high;
    std::fill(setsNow_.begin() + static_cast<std::ptrdiff_t>(s * stride + low),
              setsNow_.begin() + static_cast<std::ptrdiff_t>(s * stride + high + 1), 0);
  }
}

// The large volumes changed: this step meets them as any other pair, among the last step's.
void TriggerSystem::HitLarge(std::size_t firstLarge) {
  const Entry* all = sweep_.data();
  for (std::size_t i = firstLarge; i < sweep_.size(); ++i) {
    if (hits_.size() < hitCount_ + sweep_.size()) hits_.resize(2 * (hitCount_ + sweep_.size()));
    Pair* out = hits_.data();
    std::size_t found = hitCount_;
    const auto [from, to] = RowsReachedBy(all[i], firstLarge);
    for (std::size_t j = from; j < to; ++j) Test(all[j], all[i], out, found);
    for (std::size_t j = firstLarge; j < i; ++j) Test(all[j], all[i], out, found);
    hitCount_ = found;
  }
}

TriggerSystem::Pair TriggerSystem::LargePair(std::uint32_t large, std::uint32_t other) {
  return large < other ? Pack(large, other) : Pack(other, large);
}

template <class Visit>
void TriggerSystem::ForEachMember(const std::uint8_t* set, std::size_t stride, Visit visit) {
  for (std::size_t rank = 0; rank < stride; ++rank)
    if (set[rank]) visit(static_cast<std::uint32_t>(rank));
}

void TriggerSystem::GiveBackLarge() {
  const std::size_t stride = Stride(rankCount_);
  for (std::size_t s = 0; s < largeRanks_.size(); ++s)
    ForEachMember(sets_.data() + s * stride, stride,
                  [&](std::uint32_t rank) { pairs_.push_back(LargePair(largeRanks_[s], rank)); });
  largeRanks_.clear();
  sets_.clear();
}

// After the match: the pairs of this step's large volumes go from the list into their sets.
void TriggerSystem::TakeLarge() {
  const std::size_t stride = Stride(rankCount_);
  largeRanks_.assign(largeNow_.begin(), largeNow_.end());
  sets_.assign(largeRanks_.size() * stride, 0);
  if (largeRanks_.empty()) return;
  EraseIf(pairs_, [&](Pair met) {
    const Pair pair = LowerFirst(met);
    std::size_t set = SetOf(Higher(pair));
    std::uint32_t other = Lower(pair);
    if (set == largeNow_.size()) {
      set = SetOf(Lower(pair));
      other = Higher(pair);
    }
    if (set == largeNow_.size()) return false;
    sets_[set * stride + other] = 1;
    return true;
  });
}

// Eight flags at a time: most are as they were.
void TriggerSystem::DiffLarge() {
  const std::size_t stride = Stride(rankCount_);
  for (std::size_t s = 0; s < largeRanks_.size(); ++s)
    for (std::size_t at = s * stride; at < (s + 1) * stride; at += 8) {
      std::uint64_t before, now;
      std::memcpy(&before, sets_.data() + at, 8);
      std::memcpy(&now, setsNow_.data() + at, 8);
      if (before == now) continue;
      for (std::size_t k = at; k < at + 8; ++k) {
        if (sets_[k] == setsNow_[k]) continue;
        const Pair pair = LargePair(largeRanks_[s], static_cast<std::uint32_t>(k - s * stride));
        (setsNow_[k] ? entered_ : exited_).push_back(pair);
      }
    }
  sets_.swap(setsNow_);
}

// Ranks shift but keep their order: each set moves to its volume's new rank, without removed volumes.
void TriggerSystem::RenumberLarge(std::size_t oldStride) {
  const std::size_t stride = Stride(rankCount_);
  setsNow_.assign(largeRanks_.size() * stride, 0);
  std::size_t kept = 0;
  for (std::size_t s = 0; s < largeRanks_.size(); ++s) {
    const std::uint32_t large = newRanks_[largeRanks_[s]];
    if (large == TriggerVolume::kUnranked) continue;
    std::uint8_t* set = setsNow_.data() + kept * stride;
    ForEachMember(sets_.data() + s * oldStride, oldStride, [&](std::uint32_t rank) {
      if (newRanks_[rank] != TriggerVolume::kUnranked) set[newRanks_[rank]] = 1;
    });
    largeRanks_[kept++] = large;
  }
  largeRanks_.resize(kept);
  setsNow_.resize(kept * stride);
  sets_.swap(setsNow_);
}

std::size_t TriggerSystem::pairCount() const {
  std::size_t count = pairs_.size();
  for (std::uint8_t member : sets_) count += member;
  return count;
}

void TriggerSystem::DropSameObject() {
  const auto kept = std::remove_if(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(hitCount_),
                                   [this](Pair pair) { return SameObject(pair); });
  hitCount_ = static_cast<std::size_t>(kept - hits_.begin());
}

// A row volume meets the large one only within the sum of their radii in y, so only rows that far
// away count; widened by a little more than rounding in the overlap test can accept, then by a row.
std::pair<std::size_t, std::size_t> TriggerSystem::RowsReachedBy(const Entry& large, std::size_t end) const {
  const double reach = (static_cast<double>(large.r) + rowRadius_) * (1 + 1e-5);
  const std::uint32_t lowest = RowOf(large.y - reach, rowScale_) - 1, highest = RowOf(large.y + reach, rowScale_) + 1;
  const Entry* rows = sweep_.data();
  const std::uint64_t first = Pack(lowest, 0), beyond = Pack(highest + 1, 0);
  // A play-area bound reaches every row: nothing to search.
  if (end == 0 || (first <= rows[0].key && rows[end - 1].key < beyond)) return {0, end};
  auto byKey = [](const Entry& entry, std::uint64_t key) { return entry.key < key; };
  const Entry* from = std::lower_bound(rows, rows + end, first, byKey);
  const Entry* to = std::lower_bound(from, rows + end, beyond, byKey);
  return {static_cast<std::size_t>(from - rows), static_cast<std::size_t>(to - rows)};
}

// Most pairs hold from one step to the next, and the sweep meets them in the same order: this step's
// pairs are walked beside the last step's, and where the two lists part, the pairs passed over are
// set aside until they meet again. A pair set aside on both sides only moved (see CancelMoved).
void TriggerSystem::MatchPairs() {
  entered_.clear();
  exited_.clear();
  const std::size_t nowCount = hitCount_, wasCount = pairs_.size();
  // Two sentinels that differ end every run of equal pairs, so the walk through one tests one thing.
  if (hits_.size() <= nowCount) hits_.resize(nowCount + 1);
  hits_[nowCount] = kNowEnd;
  pairs_.push_back(kWasEnd);
  const Pair* const now = hits_.data();
  const Pair* const was = pairs_.data();
  std::size_t i = 0, j = 0;
  for (;;) {
    while (now[i] == was[j]) {
      ++i;
      ++j;
    }
    if (i == nowCount || j == wasCount) break;
    // The usual change: one pair came or went, the next ones agree. A sentinel stands beyond the last.
    if (now[i + 1] == was[j]) {
      entered_.push_back(LowerFirst(now[i++]));
      continue;
    }
    if (was[j + 1] == now[i]) {
      exited_.push_back(LowerFirst(was[j++]));
      continue;
    }
    Walk nowWalk{now, nowCount, i, entered_}, wasWalk{was, wasCount, j, exited_};
    Resync(nowWalk, wasWalk);
    i = nowWalk.at;
    j = wasWalk.at;
  }
  Walk{now, nowCount, i, entered_}.SetAside(nowCount - i);
  Walk{was, wasCount, j, exited_}.SetAside(wasCount - j);
  pairs_.assign(hits_.data(), hits_.data() + hitCount_);
}

// Each pair is met once a step, so one set aside on both sides held: the sweep met it elsewhere, or
// its volumes the other way round. Both lists are in delivery order.
void TriggerSystem::CancelMoved() {
  if (entered_.empty() || exited_.empty()) return;
  std::size_t e = 0, x = 0, keptEntered = 0, keptExited = 0;
  while (e < entered_.size() && x < exited_.size()) {
    if (entered_[e] == exited_[x]) {
      ++e;
      ++x;
    } else if (Before(entered_[e], exited_[x])) {
      entered_[keptEntered++] = entered_[e++];
    } else {
      exited_[keptExited++] = exited_[x++];
    }
  }
  while (e < entered_.size()) entered_[keptEntered++] = entered_[e++];
  while (x < exited_.size()) exited_[keptExited++] = exited_[x++];
  entered_.resize(keptEntered);
  exited_.resize(keptExited);
}

// Most steps change a few pairs, sorted by their objects' numbers. A board coming in at once changes
// hundreds: they are counted into place by the higher object, then (keeping that order) by the lower
// one, which leaves only two volumes of one object pairing with another's to put in order.
void TriggerSystem::SortForDelivery(std::vector<Pair>& pairs) {
  if (pairs.size() > kCountFrom) {
    CountByObject(pairs, bucketed_, [](Pair pair) { return Higher(pair); });
    CountByObject(bucketed_, pairs, [](Pair pair) { return Lower(pair); });
    if (sharedObjects_) InsertInOrder(pairs);
  } else if (sharedObjects_) {
    keyed_.clear();
    for (Pair pair : pairs) keyed_.push_back({Pack(ordinals_[Lower(pair)], ordinals_[Higher(pair)]), pair});
    std::sort(keyed_.begin(), keyed_.end());
    for (std::size_t k = 0; k < pairs.size(); ++k) pairs[k] = keyed_[k].second;
  } else {
    std::sort(pairs.begin(), pairs.end());
  }
}

void TriggerSystem::ToEvents(const std::vector<Pair>& pairs, std::vector<Event>& events) const {
  events.clear();
  for (Pair pair : pairs) events.push_back(EventOf(pair));
}

void TriggerSystem::InsertInOrder(std::vector<Pair>& pairs) const {
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    const Pair moving = pairs[i];
    std::size_t j = i;
    for (; j > 0 && ObjectsBefore(moving, pairs[j - 1]); --j) pairs[j] = pairs[j - 1];
    pairs[j] = moving;
  }
}

// A stable counting sort by the object of one of a pair's volumes.
template <class Rank>
void TriggerSystem::CountByObject(const std::vector<Pair>& from, std::vector<Pair>& to, Rank rankOf) {
  buckets_.assign(rankCount_ + 1, 0);
  for (Pair pair : from) ++buckets_[ordinals_[rankOf(pair)] + 1];
  for (std::size_t k = 1; k <= rankCount_; ++k) buckets_[k] += buckets_[k - 1];
  to.resize(from.size());
  for (Pair pair : from) to[buckets_[ordinals_[rankOf(pair)]]++] = pair;
}

// Each event goes to the components of the lower object, then of the higher one. Components added by
// a callback wait for the next event; the list only changes in a callback, so it is read again only
// after one.
void TriggerSystem::Deliver(std::vector<Event>& events, bool enter) {
  // Callbacks never resize the list (removals only mark), so indices and references stay valid.
  for (std::size_t k = 0; k < events.size(); ++k) {
    const Event& event = events[k];
    if (event.dead) continue;
    SceneObject* const objects[2] = {&event.a->gameObject(), &event.b->gameObject()};
    for (std::size_t side = 0; side < 2 && !event.dead; ++side) {
      SceneObject& other = *objects[1 - side];
      const auto& components = objects[side]->components();
      const std::unique_ptr<Component>* list = components.data();
      std::size_t count = components.size();
      for (std::size_t c = 0; c < count && !event.dead; ++c) {
        Component& component = *list[c];
        if (!component.IsAlive() || !component.hearsTrigger(enter)) continue;
        if (enter)
          component.OnTriggerEnter(other);
        else
          component.OnTriggerExit(other);
        list = components.data();
        count = std::min(count, components.size());
      }
    }
  }
}

bool TriggerSystem::ObjectsBefore(Pair x, Pair y) const {
  const std::uint64_t objectsX = Pack(ordinals_[Lower(x)], ordinals_[Higher(x)]);
  const std::uint64_t objectsY = Pack(ordinals_[Lower(y)], ordinals_[Higher(y)]);
  return objectsX != objectsY ? objectsX < objectsY : x < y;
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
  auto offer = [&](TriggerVolume* volume) {
    Vec2 offset = CentreOf(*volume, volume->gameObject().transform()).xy() - center;
    float reach = UsableRadius(volume->radius) + radius;
    if (reach >= 0 && offset.x * offset.x + offset.y * offset.y <= reach * reach) found.push_back(volume);
  };
  for (TriggerVolume* volume : volumes_)
    if (volume) offer(volume);
  if (pending_.empty()) return;
  // Volumes added since the last step are not in their places yet.
  const std::size_t kept = found.size();
  for (TriggerVolume* volume : pending_) offer(volume);
  if (found.size() > kept) std::sort(found.begin(), found.end(), CreatedBefore);
}

}  // namespace eng
