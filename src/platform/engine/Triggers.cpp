#include "platform/engine/Triggers.h"

#include <algorithm>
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
// Past this many new volumes a full sort beats inserting each into the kept order.
constexpr std::size_t kBulkAdd = 16;
// Past this many moves per pair on average, inserting costs more than sorting the pairs whole.
constexpr std::size_t kMovesPerPair = 4;
// Past this many pairs in row order, inserting them costs more than meeting them in creation order.
constexpr std::size_t kRankWalkFrom = 4;

std::uint64_t Pack(std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; }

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
  // Measured by the next step; until then the sweep never looks at it.
  sweep_.push_back({kUnmeasured, 0, 0, 0, 0, 0, &volume, &volume.gameObject().transform()});
  ++added_;
  renumber_ = true;
}

void TriggerSystem::Remove(TriggerVolume& volume) {
  if (volume.system_ != this) return;
  volume.system_ = nullptr;
  TriggerVolume* gone = &volume;
  volumes_.erase(std::find(volumes_.begin(), volumes_.end(), gone));
  EraseIf(sweep_, [gone](const Entry& entry) { return entry.volume == gone; });
  // Ranks stay those of the last numbering until the next, the same ones the pairs hold.
  const std::uint32_t rank = volume.rank_;
  if (rank != TriggerVolume::kUnranked) EraseIf(pairs_, [rank](Pair pair) { return Involves(pair, rank); });
  // Events still waiting in this step are struck out in place: the lists are being walked.
  for (std::vector<Event>* events : {&exits_, &enters_})
    for (Event& event : *events)
      if (event.a == gone || event.b == gone) event.dead = true;
  renumber_ = true;
}

void TriggerSystem::Renumber() {
  newRanks_.assign(rankCount_, 0);
  ordinals_.resize(volumes_.size());
  std::uint32_t objects = 0;
  const SceneObject* last = nullptr;
  for (std::size_t i = 0; i < volumes_.size(); ++i) {
    TriggerVolume& volume = *volumes_[i];
    if (&volume.gameObject() != last) ++objects;
    last = &volume.gameObject();
    ordinals_[i] = objects - 1;
    if (volume.rank_ != TriggerVolume::kUnranked) newRanks_[volume.rank_] = static_cast<std::uint32_t>(i);
    volume.rank_ = static_cast<std::uint32_t>(i);
  }
  rankCount_ = static_cast<std::uint32_t>(volumes_.size());
  sharedObjects_ = objects < rankCount_;
  for (Entry& entry : sweep_) {
    entry.rank = entry.volume->rank_;
    entry.asLower = Pack(entry.rank, 0);
  }
  // Numbers shift but never change order, so the kept pairs stay sorted under their new ranks.
  for (Pair& pair : pairs_) pair = Pack(newRanks_[Lower(pair)], newRanks_[Higher(pair)]);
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
  if (sharedObjects_) DropSameObject();
  SortFound();
  DiffPairs();
  // From here the new set is the current one, so removals during delivery strike pairs from it.
  pairs_.swap(found_);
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
  for (std::size_t i = 0; i < count; ++i) {
    Measure(all[i], rows);
    largest.Offer(all[i].r);
    // Things move little between steps, so the kept order is nearly sorted and inserting each
    // entry as it is measured is near-linear.
    if (i > 0 && all[i].key < all[i - 1].key) {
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
void TriggerSystem::FindPairs() {
  sweep_.push_back({kSentinel, 0, 0, 0, 0, 0, nullptr, nullptr});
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
  // Written without a branch on the outcome, which is a coin toss for neighbours in a chain. Two
  // volumes of one object are dropped afterwards, there being seldom any.
  auto test = [&](const Entry& e, const Entry& f) {
    float dx = f.x - e.x, dy = f.y - e.y, reach = e.r + f.r;
    out[found] = e.rank < f.rank ? e.asLower | f.rank : f.asLower | e.rank;
    found += dx * dx + dy * dy < reach * reach;
  };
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
  // A volume too large for the rows meets those of the rows it can reach, then the large ones before it.
  const std::size_t firstLarge = static_cast<std::size_t>(e - all);
  bool ranked = false;
  for (std::size_t i = firstLarge; all[i].key < kUnmeasured; ++i) {
    makeRoom();
    const auto [from, to] = RowsReachedBy(all[i], firstLarge);
    if (LeadsMost(all[i], to - from, firstLarge)) {
      // A play-area bound made before the balls is the lower of a pair with nearly every one of them:
      // met in creation order, that run of pairs needs no sort.
      if (!ranked) RankSweep();
      ranked = true;
      for (std::uint32_t j : byRank_)
        if (j >= from && j < to) test(all[j], all[i]);
    } else {
      for (std::size_t j = from; j < to; ++j) test(all[j], all[i]);
    }
    for (std::size_t j = firstLarge; j < i; ++j) test(all[j], all[i]);
  }
  sweep_.pop_back();
  hitCount_ = found;
}

void TriggerSystem::DropSameObject() {
  const auto kept = std::remove_if(hits_.begin(), hits_.begin() + static_cast<std::ptrdiff_t>(hitCount_),
                                   [this](Pair pair) { return SameObject(pair); });
  hitCount_ = static_cast<std::size_t>(kept - hits_.begin());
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

// A counting sort by the lower volume, then an insertion sort within each volume's pairs: mostly a
// few each. A large volume's many pairs found in row order would make that quadratic, so past a few
// moves a pair the rest is sorted whole.
void TriggerSystem::SortFound() {
  const Pair* hits = hits_.data();
  const std::size_t count = hitCount_, ranks = rankCount_;
  buckets_.assign(ranks + 1, 0);
  std::uint32_t* buckets = buckets_.data();
  for (std::size_t k = 0; k < count; ++k) ++buckets[Lower(hits[k]) + 1];
  for (std::size_t k = 1; k <= ranks; ++k) buckets[k] += buckets[k - 1];
  found_.resize(count);
  Pair* found = found_.data();
  for (std::size_t k = 0; k < count; ++k) found[buckets[Lower(hits[k])]++] = hits[k];
  std::size_t moves = 0;
  for (std::size_t i = 1; i < count; ++i) {
    if (found[i] >= found[i - 1]) continue;
    const Pair moving = found[i];
    std::size_t j = i;
    for (; j > 0 && moving < found[j - 1]; --j) found[j] = found[j - 1];
    found[j] = moving;
    moves += i - j;
    if (moves > kMovesPerPair * count) {
      std::sort(found, found + count);
      break;
    }
  }
  if (sharedObjects_) SortSharedObjects();
}

// In rank order an object's pairs are together but go by its volumes first: an object with several
// volumes has its run put in the order of the other objects.
void TriggerSystem::SortSharedObjects() {
  auto objectOf = [this](Pair pair) { return ordinals_[Lower(pair)]; };
  const auto end = found_.end();
  for (auto run = found_.begin(); run != end;) {
    auto next = std::find_if(run, end, [&](Pair pair) { return objectOf(pair) != objectOf(*run); });
    if (Lower(next[-1]) != Lower(*run)) std::sort(run, next, [this](Pair x, Pair y) { return ObjectsBefore(x, y); });
    run = next;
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
    // Most pairs stay: a run of equal keys is passed over in a tight loop, four at a time.
    const std::size_t run = std::min(beforeCount - i, nowCount - j);
    std::size_t k = 0;
    auto differ = [&](std::size_t at) { return before[i + at] ^ now[j + at]; };
    while (k + 4 <= run && (differ(k) | differ(k + 1) | differ(k + 2) | differ(k + 3)) == 0) k += 4;
    while (k < run && before[i + k] == now[j + k]) ++k;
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
  for (TriggerVolume* volume : volumes_) {
    Vec2 offset = CentreOf(*volume, volume->gameObject().transform()).xy() - center;
    float reach = UsableRadius(volume->radius) + radius;
    if (reach >= 0 && offset.x * offset.x + offset.y * offset.y <= reach * reach) found.push_back(volume);
  }
}

}  // namespace eng
