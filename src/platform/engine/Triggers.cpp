#include "platform/engine/Triggers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/World.h"

namespace eng {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Past this many new volumes a full sort beats inserting each into the kept order.
constexpr std::size_t kBulkAdd = 16;

// A negative or NaN radius is a point.
float UsableRadius(float radius) { return radius > 0 ? radius : 0; }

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
  auto at = std::upper_bound(volumes_.begin(), volumes_.end(), volume.sequence(),
                             [](std::uint64_t sequence, const TriggerVolume* v) { return sequence < v->sequence(); });
  volumes_.insert(at, &volume);
  // Bounds are filled in by the next step; until then the sweep never looks at it.
  sweep_.push_back({kInfinity, -kInfinity, 0, 0, 0, &volume, volume.gameObject().sequence(), volume.sequence()});
  ++addedSinceSort_;
}

void TriggerSystem::Remove(TriggerVolume& volume) {
  if (volume.system_ != this) return;
  volume.system_ = nullptr;
  TriggerVolume* gone = &volume;
  volumes_.erase(std::find(volumes_.begin(), volumes_.end(), gone));
  EraseIf(sweep_, [gone](const Entry& entry) { return entry.volume == gone; });
  auto involves = [gone](const Pair& pair) { return pair.a == gone || pair.b == gone; };
  EraseIf(pairs_, involves);
  // Events still waiting in this step are struck out in place: the lists are being walked.
  for (Pair& pair : exits_)
    if (involves(pair)) pair.dead = true;
  for (Pair& pair : enters_)
    if (involves(pair)) pair.dead = true;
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
  RefreshBounds();
  SortSweep();
  FindPairs();
  DiffPairs();
  // From here the new set is the current one, so removals during delivery strike pairs from it.
  pairs_.swap(found_);
  Deliver(exits_, false);
  Deliver(enters_, true);
}

void TriggerSystem::RefreshBounds() {
  for (Entry& entry : sweep_) {
    Vec3 centre = entry.volume->WorldCenter();
    float r = UsableRadius(entry.volume->radius);
    // Widened by a hair so that rounding in the bounds never drops a pair the exact test accepts.
    float pad = 1e-5f * (1 + std::fabs(centre.x) + r);
    entry.x = centre.x;
    entry.y = centre.y;
    entry.r = r;
    entry.minX = centre.x - r - pad;
    entry.maxX = centre.x + r + pad;
    if (!(entry.minX <= entry.maxX)) {  // a NaN or infinite position: out of the sweep
      entry.minX = kInfinity;
      entry.maxX = -kInfinity;
    }
  }
}

void TriggerSystem::SortSweep() {
  auto byMinX = [](const Entry& a, const Entry& b) { return a.minX < b.minX; };
  if (addedSinceSort_ > kBulkAdd) {
    std::sort(sweep_.begin(), sweep_.end(), byMinX);
  } else {
    // Things move little between steps, so the kept order is nearly sorted and this is near-linear.
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
      Entry moving = sweep_[i];
      std::size_t j = i;
      for (; j > 0 && byMinX(moving, sweep_[j - 1]); --j) sweep_[j] = sweep_[j - 1];
      sweep_[j] = moving;
    }
  }
  addedSinceSort_ = 0;
}

void TriggerSystem::FindPairs() {
  found_.clear();
  const std::size_t count = sweep_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& e = sweep_[i];
    for (std::size_t j = i + 1; j < count && sweep_[j].minX <= e.maxX; ++j) {
      const Entry& f = sweep_[j];
      if (f.objectSequence == e.objectSequence) continue;
      float dx = f.x - e.x, dy = f.y - e.y, reach = e.r + f.r;
      if (dx * dx + dy * dy < reach * reach) found_.push_back(MakePair(e, f));
    }
  }
  std::sort(found_.begin(), found_.end(), Before);
}

void TriggerSystem::DiffPairs() {
  exits_.clear();
  enters_.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && Before(pairs_[i], found_[j])))
      exits_.push_back(pairs_[i++]);
    else if (i == pairs_.size() || Before(found_[j], pairs_[i]))
      enters_.push_back(found_[j++]);
    else
      ++i, ++j;
  }
}

void TriggerSystem::Deliver(std::vector<Pair>& events, bool enter) {
  // Callbacks never resize the list (removals only mark), so indices and references stay valid.
  for (std::size_t k = 0; k < events.size(); ++k) {
    const Pair& pair = events[k];
    if (pair.dead) continue;
    SceneObject& a = pair.a->gameObject();
    SceneObject& b = pair.b->gameObject();
    DeliverTo(a, b, pair, enter);
    DeliverTo(b, a, pair, enter);
  }
}

void TriggerSystem::DeliverTo(SceneObject& receiver, SceneObject& other, const Pair& pair, bool enter) {
  // Components added by a callback wait for the next event.
  const std::size_t count = receiver.components().size();
  for (std::size_t c = 0; c < count && c < receiver.components().size() && !pair.dead; ++c) {
    Component& component = *receiver.components()[c];
    if (!component.IsAlive()) continue;
    if (enter)
      component.OnTriggerEnter(other);
    else
      component.OnTriggerExit(other);
  }
}

bool TriggerSystem::Before(const Pair& x, const Pair& y) {
  if (x.objectA != y.objectA) return x.objectA < y.objectA;
  if (x.objectB != y.objectB) return x.objectB < y.objectB;
  if (x.volumeA != y.volumeA) return x.volumeA < y.volumeA;
  return x.volumeB < y.volumeB;
}

TriggerSystem::Pair TriggerSystem::MakePair(const Entry& x, const Entry& y) {
  const Entry& first = x.objectSequence < y.objectSequence ? x : y;
  const Entry& second = &first == &x ? y : x;
  return {first.objectSequence, second.objectSequence, first.volumeSequence, second.volumeSequence,
          first.volume,         second.volume,         false};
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
    Vec2 offset = volume->WorldCenter().xy() - center;
    float reach = UsableRadius(volume->radius) + radius;
    if (reach >= 0 && offset.x * offset.x + offset.y * offset.y <= reach * reach) found.push_back(volume);
  }
}

}  // namespace eng
