/*
 * Runs tweens: keeps their records in ascending id order, advances them on a clock and writes the
 * eased values to transforms or hands them to a callback. MoveTo and its siblings add a record
 * through Add and return a handle that holds the system and an id, looked up again at every use.
 * Advance passes live records to Step, which waits out the delay, has Begin capture start values
 * and duration, then goes to ApplyFraction or FinishCycle. Ending a tween merely marks its record
 * dead, since callbacks may end tweens mid-walk; Compact removes it later.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Log.h"
#include "platform/engine/PortableMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace eng {
namespace {

// Clocks add up float steps; the tolerance keeps a tween of exactly N steps from slipping a frame.
constexpr double kClockTolerance = 1e-6;
constexpr float kPi = std::numbers::pi_v<float>;
// Sets both the size of a path's length table and its indexing: 4 points make 3 segments and 3 *
// 16 + 1 = 49 entries.
constexpr int kSamplesPerSegment = 16;
// A world starts with this many emptied records, each with room for a path of this many points, so that
// play, which rarely has more tweens running at once, makes none of them.
constexpr std::size_t kKeptRecords = 48, kKeptPathPoints = 4;

// Four parabolic hops, each lower than the last.
float OutBounce(float t) {
  // n is d squared, so the first parabola reaches exactly 1 at t = 1/d. The hops meet at 1 too: at
  // t = 2/d the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
  constexpr float n = 7.5625f, d = 2.75f;
  auto hop = [&](float centre, float floor) { return n * (t - centre / d) * (t - centre / d) + floor; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return hop(1.5f, 0.75f);
  if (t < 2.5f / d) return hop(2.25f, 0.9375f);
  return hop(2.625f, 0.984375f);
}

// Below zero until t passes overshoot / (overshoot + 1), about 0.63 for the usual 1.70158, and
// exactly 1 at t = 1.
float InBack(float t, float overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }

float InOutElastic(float t) {
  constexpr float period = 2 * kPi / 4.5f;
  // At t = 0.5 the sine is -1 and wave is -0.5, so both branches give 0.5 and the halves join
  // without a jump.
  float wave = Sin((20 * t - 11.125f) * period) / 2;
  return t < 0.5f ? -Exp2(20 * t - 10) * wave : Exp2(10 - 20 * t) * wave + 1;
}

// The in-ease of a family, in the order of the Ease enumeration.
float In(int family, float t, float overshoot) {
  switch (family) {
    case 0:
      return 1 - Cos(t * kPi / 2);
    case 1:
      return t * t;
    case 2:
      return t * t * t;
    case 3:
      return t * t * t * t;
    case 4:
      return t * t * t * t * t;
    case 5:
      // Gives about 0.001 rather than 0 at t = 0; Evaluate returns the exact ends itself before it
      // gets here.
      return Exp2(10 * t - 10);
    case 6:
      return 1 - std::sqrt(1 - t * t);
    case 7:
      return InBack(t, overshoot);
    case 8:
      return -Exp2(10 * t - 10) * Sin((10 * t - 10.75f) * (2 * kPi / 3));
    default:
      // Bounce is written as an out-ease, so the in-ease is its mirror image; the out case of
      // Evaluate mirrors it back.
      return 1 - OutBounce(1 - t);
  }
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Written as a negation so that a NaN also ends here, as 0.
  if (!(t > 0)) return 0;
  if (t >= 1 || ease == Ease::Linear) return std::min(t, 1.0f);
  if (ease == Ease::InOutElastic) return InOutElastic(t);
  // Linear is 0, so the families start at 1. OutCubic is 8: index 7, family 2, remainder 1, which
  // at t = 0.5 gives 1 - 0.125 = 0.875.
  int index = static_cast<int>(ease) - 1;
  int family = index / 3;
  constexpr float overshoot = 1.70158f;
  switch (index % 3) {
    case 0:
      return In(family, t, overshoot);
    case 1:
      return 1 - In(family, 1 - t, overshoot);
    default: {
      // Each half is scaled down by two, which would halve the dip of a back ease as well. The
      // larger overshoot makes up for it and keeps the dip near a tenth of the way.
      float wide = ease == Ease::InOutBack ? overshoot * 1.525f : overshoot;
      return t < 0.5f ? In(family, 2 * t, wide) / 2 : 1 - In(family, 2 - 2 * t, wide) / 2;
    }
  }
}

// ---------------------------------------------------------------- CurvedPath

void CurvedPath::Reserve(std::size_t points) {
  points_.reserve(points);
  arc_.reserve(points > 1 ? (points - 1) * kSamplesPerSegment + 1 : 1);
}

void CurvedPath::Clear() {
  points_.clear();
  arc_.clear();
}

void CurvedPath::Assign(std::span<const Vec3> points) {
  points_.assign(points.begin(), points.end());
  arc_.clear();
  // With fewer than two points arc_ stays empty and length() is 0. Otherwise entry s *
  // kSamplesPerSegment is the length at points_[s], which PointAt and KnotFraction index by.
  if (points_.size() < 2) return;
  std::size_t segments = points_.size() - 1;
  arc_.reserve(segments * kSamplesPerSegment + 1);
  arc_.push_back(0);
  Vec3 previous = points_.front();
  for (std::size_t s = 0; s < segments; ++s)
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      Vec3 point = Segment(s, static_cast<float>(k) / kSamplesPerSegment);
      arc_.push_back(arc_.back() + Distance(previous, point));
      previous = point;
    }
}

// Needs at least two points, since the ends are extended from their neighbours: for points at x =
// 0 and x = 1, index -1 gives x = -1 and index 2 gives x = 2.
Vec3 CurvedPath::Control(std::ptrdiff_t index) const {
  auto count = static_cast<std::ptrdiff_t>(points_.size());
  // Beyond the ends the curve continues straight, so it leaves the end points along their chord.
  if (index < 0) return points_[0] * 2 - points_[1];
  if (index >= count) return points_[count - 1] * 2 - points_[count - 2];
  return points_[static_cast<std::size_t>(index)];
}

Vec3 CurvedPath::Segment(std::size_t segment, float t) const {
  auto i = static_cast<std::ptrdiff_t>(segment);
  // The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 just shape the direction in which
  // it passes them.
  Vec3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vec3 CurvedPath::PointAt(float fraction) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || !(fraction > 0)) return points_.front();
  // When all points coincide there is no length to divide, so the path jumps from the first point
  // to the last at fraction 1.
  if (fraction >= 1 || length() <= 0) return fraction >= 1 ? points_.back() : points_.front();
  float distance = fraction * length();
  // Finds the first sample beyond the distance; the one before it opens the interval to
  // interpolate in.
  auto above = std::upper_bound(arc_.begin(), arc_.end(), distance);
  auto sample = static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - arc_.begin() - 1, 0));
  // A fraction just under 1 can round to the full length, which puts the sample on the last entry.
  // Stepping back by one keeps sample + 1 inside the table.
  sample = std::min(sample, arc_.size() - 2);
  float span = arc_[sample + 1] - arc_[sample];
  float within = span > 0 ? (distance - arc_[sample]) / span : 0;
  std::size_t segment = sample / kSamplesPerSegment;
  // Sample 20 with within = 0.5 lies in segment 1, four and a half steps in: t = 4.5 / 16 =
  // 0.28125.
  float t = (static_cast<float>(sample % kSamplesPerSegment) + within) / kSamplesPerSegment;
  return Segment(segment, t);
}

float CurvedPath::KnotFraction(std::size_t index) const {
  if (length() <= 0 || index == 0) return 0;
  if (index + 1 >= points_.size()) return 1;
  return arc_[index * kSamplesPerSegment] / length();
}

// ---------------------------------------------------------------- Tween handle

struct TweenSystem::Record {
  TweenId id = 0;
  Ref<SceneObject> owner;
  std::uint64_t startFrame = 0;  // the world frame it was made in; it first advances on the next
  Kind kind = Kind::Move;
  Axis axis = Axis::X;
  TweenParams params;
  std::function<void(float)> onUpdate;
  Vec3 from, to;  // value tweens and single-axis moves use x
  CurvedPath path;
  double waited = 0;
  double played = 0;  // seconds into the current cycle
  float duration = 0;
  bool begun = false;
  bool reversed = false;  // a ping-pong cycle going back
  // Set however the tween ended. The record stays in records_ until Compact, so indexes held by a
  // running walk remain valid.
  bool dead = false;
  bool killed = false;  // ended without completing
};

TweenParams* Tween::Params() const {
  if (!system_) return nullptr;
  // Looked up anew for every setter and not kept, because the record may be emptied and given to
  // another tween. For an ended tween the result is null and the setter does nothing.
  TweenSystem::Record* record = system_->Find(id_);
  return record && !record->dead ? &record->params : nullptr;
}

bool Tween::IsActive() const { return system_ && system_->IsActive(id_); }
void Tween::Kill() {
  if (system_) system_->Kill(id_);
}
void Tween::Complete() {
  if (system_) system_->Complete(id_);
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenParams* params = Params()) params->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Read while the tween waits; once it has begun, a new delay changes nothing.
  if (TweenParams* params = Params()) params->delay = seconds;
  return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
  if (TweenParams* params = Params()) params->realTime = realTime;
  return *this;
}
Tween& Tween::SetSpeed(float unitsPerSecond) {
  // Read in Begin to work out the duration, so a speed set after that has no effect.
  if (TweenParams* params = Params()) params->speed = unitsPerSecond;
  return *this;
}
Tween& Tween::SetLoops(LoopType loop) {
  if (TweenParams* params = Params()) params->loop = loop;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> onComplete) {
  if (TweenParams* params = Params()) params->onComplete = std::move(onComplete);
  return *this;
}

// ---------------------------------------------------------------- making tweens

TweenSystem::TweenSystem() {
  records_.reserve(kKeptRecords);
  spareRecords_.reserve(kKeptRecords);
  for (std::size_t i = 0; i < kKeptRecords; ++i) {
    spareRecords_.push_back(std::make_unique<Record>());
    spareRecords_.back()->path.Reserve(kKeptPathPoints);
  }
}

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Add(SceneObject& owner, Kind kind, TweenParams params) {
  std::unique_ptr<Record> record;
  // A spare was reset to defaults by Compact, so just the fields that differ need setting here and
  // in the callers.
  if (spareRecords_.empty()) {
    record = std::make_unique<Record>();
  } else {
    record = std::move(spareRecords_.back());
    spareRecords_.pop_back();
  }
  record->id = nextId_++;
  record->owner = Ref<SceneObject>(&owner);
  record->startFrame = owner.world().frameCount();
  record->kind = kind;
  record->params = std::move(params);
  // A tween on a destroyed object is born dead, yet still appended: the callers fill in
  // records_.back() right after this returns.
  if (!owner.IsAlive()) {
    record->dead = record->killed = true;
    anyDead_ = true;
  }
  records_.push_back(std::move(record));
  return Tween(this, records_.back()->id);
}

Tween TweenSystem::MoveTo(SceneObject& object, Vec3 position, TweenParams params) {
  Tween tween = Add(object, Kind::Move, std::move(params));
  records_.back()->to = position;
  return tween;
}

Tween TweenSystem::MoveAxis(SceneObject& object, Axis axis, float to, TweenParams params) {
  Tween tween = Add(object, Kind::MoveAxis, std::move(params));
  records_.back()->axis = axis;
  records_.back()->to.x = to;
  return tween;
}

Tween TweenSystem::MoveAlong(SceneObject& object, std::span<const Vec3> points, TweenParams params) {
  // The empty handle has no system, so chaining setters on it does nothing.
  if (points.empty()) {
    Log::Error("a path tween on \"" + object.name() + "\" has no points");
    return {};
  }
  Tween tween = Add(object, Kind::Path, std::move(params));
  records_.back()->path.Assign(points);
  return tween;
}

Tween TweenSystem::ScaleTo(SceneObject& object, Vec3 scale, TweenParams params) {
  Tween tween = Add(object, Kind::Scale, std::move(params));
  records_.back()->to = scale;
  return tween;
}

Tween TweenSystem::ValueTo(SceneObject& owner, float from, float to, std::function<void(float)> onUpdate,
                           TweenParams params) {
  Tween tween = Add(owner, Kind::Value, std::move(params));
  Record& record = *records_.back();
  // Unlike the other kinds, a value tween has its start value from the beginning; Begin does not
  // replace it.
  record.from.x = from;
  record.to.x = to;
  record.onUpdate = std::move(onUpdate);
  return tween;
}

// ---------------------------------------------------------------- control

TweenSystem::Record* TweenSystem::Find(TweenId id) const {
  // The binary search relies on ids ascending: Add appends growing ids and Compact keeps the
  // order. Id 0 finds nothing, as numbering starts at 1.
  auto found = std::lower_bound(records_.begin(), records_.end(), id,
                                [](const std::unique_ptr<Record>& record, TweenId key) { return record->id < key; });
  return found != records_.end() && (*found)->id == id ? found->get() : nullptr;
}

bool TweenSystem::IsActive(TweenId id) const {
  const Record* record = Find(id);
  return record && !record->dead;
}

void TweenSystem::Kill(TweenId id) {
  Record* record = Find(id);
  if (!record || record->dead) return;
  record->dead = record->killed = true;
  anyDead_ = true;
}

void TweenSystem::Complete(TweenId id) {
  Record* record = Find(id);
  if (!record || record->dead) return;
  // Without an owner there is no transform to put the end value on, so the tween ends without its
  // completion.
  if (!record->owner) {
    Kill(id);
    return;
  }
  // Completing during the delay skips the rest of it, but the duration and start values must still
  // be taken.
  if (!record->begun) Begin(*record);
  // A ping-pong tween on its way back would otherwise finish at its start. Clearing the loop makes
  // FinishCycle end the tween instead of starting another cycle.
  record->reversed = false;
  record->params.loop = LoopType::None;
  FinishCycle(*record);
}

void TweenSystem::KillTweensOf(const SceneObject& owner, bool complete) {
  // Walked by index: a completion may start more tweens, which are not part of this call.
  std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Record& record = *records_[i];
    // Checked afresh for every record, because the completion of an earlier one may have ended
    // this one.
    if (record.dead || record.owner.Peek() != &owner) continue;
    if (complete)
      Complete(record.id);
    else
      Kill(record.id);
  }
}

bool TweenSystem::IsTweening(const SceneObject& owner) const {
  return std::any_of(records_.begin(), records_.end(),
                     [&](const auto& record) { return !record->dead && record->owner.Peek() == &owner; });
}

void TweenSystem::DropOwner(const SceneObject& owner) {
  for (auto& record : records_)
    if (!record->dead && record->owner.Peek() == &owner) {
      record->dead = record->killed = true;
      anyDead_ = true;
    }
}

// ---------------------------------------------------------------- advancing

void TweenSystem::Advance(float gameDelta, float realDelta) {
  advancing_ = true;
  // Tweens started by callbacks are appended and wait for the next frame (their start frame is now).
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // Callbacks may append to records_ and make it reallocate. This reference survives that,
    // because the vector holds pointers and the records themselves stay put.
    Record& record = *records_[i];
    if (record.dead) continue;
    SceneObject* owner = record.owner.get();
    if (!owner) {
      record.dead = record.killed = anyDead_ = true;
      continue;
    }
    // A tween made in frame 10 takes its first step when the count is 11.
    if (record.startFrame >= owner->world().frameCount()) continue;
    Step(record, record.params.realTime ? realDelta : gameDelta);
  }
  advancing_ = false;
  Compact();
}

void TweenSystem::Step(Record& record, double delta) {
  if (!record.begun) {
    record.waited += delta;
    if (record.waited + kClockTolerance < record.params.delay) return;
    Begin(record);
    // Time past the delay counts towards the tween: with a delay of 0.1 and steps of 0.04 it
    // begins at 0.12 with 0.02 played. The max keeps a negative delay from adding time.
    record.played = record.waited - std::max(0.0f, record.params.delay);
  } else {
    record.played += delta;
  }
  // A duration of 0 finishes here on the frame it begins, before the division below.
  if (record.played + kClockTolerance >= record.duration) {
    FinishCycle(record);
    return;
  }
  ApplyFraction(record, static_cast<float>(record.played / record.duration));
}

void TweenSystem::Begin(Record& record) {
  record.begun = true;
  SceneObject& object = *record.owner;
  Transform& transform = object.transform();
  Vec3 position = record.params.local ? transform.localPosition() : transform.position();
  float distance = 0;
  switch (record.kind) {
    case Kind::Move:
      record.from = position;
      distance = Distance(record.from, record.to);
      break;
    case Kind::MoveAxis:
      record.from.x = record.axis == Axis::X ? position.x : record.axis == Axis::Y ? position.y : position.z;
      distance = std::abs(record.to.x - record.from.x);
      break;
    case Kind::Path:
      distance = record.path.length();
      break;
    case Kind::Scale:
      record.from = transform.localScale();
      distance = Distance(record.from, record.to);
      break;
    case Kind::Value:
      distance = std::abs(record.to.x - record.from.x);
      break;
  }
  // A distance of 6 at speed 3 takes 2 seconds; with speed 0 or less, time is used as it stands.
  float duration = record.params.speed > 0 ? distance / record.params.speed : record.params.time;
  // A path of a single point has no way to go, so it jumps there at once, whatever its time.
  bool nowhereToGo = record.kind == Kind::Path && record.path.size() < 2;
  record.duration = nowhereToGo ? 0 : std::max(0.0f, duration);
}

void TweenSystem::FinishCycle(Record& record) {
  // A loop of zero duration would finish a cycle on every step, so it ends like a tween without a
  // loop.
  bool looping = record.params.loop != LoopType::None && record.duration > 0;
  // Marked before any callback runs, so that code called from the last update or the completion
  // finds the tween inactive and cannot complete it a second time.
  if (!looping) record.dead = anyDead_ = true;
  ApplyEnd(record, !record.reversed);
  if (record.killed || !record.owner) return;  // ended by its own last update
  if (looping) {
    // Keeps the overrun for the next cycle: 0.52 s played of 0.5 leaves 0.02. One step ends at
    // most one cycle, so a very long frame is caught up over the following ones.
    record.played -= record.duration;
    if (record.params.loop == LoopType::PingPong) record.reversed = !record.reversed;
  }
  if (record.params.onComplete) record.params.onComplete();
}

void TweenSystem::ApplyFraction(Record& record, float progress) {
  // Going back runs the same curve in reverse: a quarter into the return cycle, the ease is taken
  // at 0.75.
  float eased = Evaluate(record.params.ease, record.reversed ? 1 - progress : progress);
  // PointAt holds at the end points, so back and elastic eases do not carry an object off its
  // path.
  Put(record, record.kind == Kind::Path ? record.path.PointAt(eased) : Lerp(record.from, record.to, eased));
}

void TweenSystem::ApplyEnd(Record& record, bool atEnd) {
  // The stored value itself, not a lerp, so that an ended tween sits exactly on its target.
  if (record.kind == Kind::Path)
    Put(record, record.path.PointAt(atEnd ? 1.0f : 0.0f));
  else
    Put(record, atEnd ? record.to : record.from);
}

void TweenSystem::Put(Record& record, Vec3 value) {
  // Needs a living owner, even for value tweens; Advance and Complete check for one first.
  Transform& transform = record.owner->transform();
  auto place = [&](Vec3 position) {
    if (record.params.local)
      transform.SetLocalPosition(position);
    else
      transform.SetPosition(position);
  };
  switch (record.kind) {
    case Kind::Move:
    case Kind::Path:
      return place(value);
    case Kind::Scale:
      return transform.SetLocalScale(value);
    case Kind::MoveAxis: {
      // Read again on every step, so that changes others made to the remaining two coordinates are
      // kept.
      Vec3 position = record.params.local ? transform.localPosition() : transform.position();
      (record.axis == Axis::X ? position.x : record.axis == Axis::Y ? position.y : position.z) = value.x;
      return place(position);
    }
    case Kind::Value:
      if (record.onUpdate) record.onUpdate(value.x);
      return;
  }
}

void TweenSystem::Compact() {
  if (!anyDead_ || advancing_) return;
  // Cleared before the walk, so that a tween ended while callbacks are being released sets it
  // again for the next Compact.
  anyDead_ = false;
  // Ended records are emptied (letting go of what their callbacks hold) and kept for the next tweens.
  std::size_t kept = 0;
  for (std::unique_ptr<Record>& record : records_) {
    if (record->dead) {
      // The next path tween of the record reuses the path's buffers.
      CurvedPath path = std::move(record->path);
      path.Clear();
      *record = Record{};
      record->path = std::move(path);
      spareRecords_.push_back(std::move(record));
    } else {
      // Survivors slide down in order: of ids 5, 6 and 7 with 6 dead, 7 moves to index 1 and kept
      // ends at 2. The resize then drops the emptied tail.
      if (&records_[kept] != &record) records_[kept] = std::move(record);
      ++kept;
    }
  }
  records_.resize(kept);
}

}  // namespace eng
