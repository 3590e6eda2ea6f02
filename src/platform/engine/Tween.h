#pragma once
// Tweens: positions, scales and values moved over time on the game clock or the real one.
//
//   // arguments by name ...
//   world.tweens().MoveTo(ball, anchor, {.time = 0.2f, .onComplete = [this] { OnReplaceBallComplete(); }});
//   // ... or chained on the handle
//   world.tweens().ScaleTo(popup, 1.0f, 0.35f).SetRealTime().OnComplete([this] { FadeOut(); });
//
// A tween belongs to a scene object (the one it moves, or the owner of a value tween) and is dropped
// without any callback when that object is destroyed. It first advances on the frame after the one it
// was started in; tweens advance in start order. It ends on the first frame on which its clock has run
// delay + duration (within 1e-6 s), at the exact end value, and then calls its completion once.
// Start values (and a speed-based duration) are taken when the delay is over.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {

class SceneObject;
class TweenSystem;

// In threes of one family: in, out, in-out (Evaluate relies on the order).
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased fraction for t in [0, 1]. 0 and 1 (and anything beyond) map exactly to 0 and 1; back and
// elastic eases leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// A looping tween runs until it is killed or completed and calls its completion at the end of every
// cycle; PingPong plays every other cycle backwards.
enum class LoopType : std::uint8_t { None, Restart, PingPong };

enum class Axis : std::uint8_t { X, Y, Z };

using TweenId = std::uint64_t;  // 0 is no tween

// Every argument of a tween; all have defaults.
struct TweenParams {
  float time = 1;   // seconds
  float speed = 0;  // when > 0: units per second, and the duration is distance / speed
  Ease ease = Ease::Linear;
  float delay = 0;        // seconds before it begins, on its own clock
  bool local = false;     // moves work on the local position (a scale is always local)
  bool realTime = false;  // runs on the real clock, so it moves while the time scale is 0
  LoopType loop = LoopType::None;
  std::function<void()> onComplete;
};

// A Catmull-Rom curve through its points, walked by arc length so that a fraction of the way is a
// fraction of the distance.
class CurvedPath {
 public:
  void Assign(std::span<const Vec3> points);
  // Room for a path of this many points, so that an Assign of no more makes no allocation.
  void Reserve(std::size_t points);
  // Empties the path and keeps its storage for the next Assign.
  void Clear();
  std::size_t size() const { return points_.size(); }
  float length() const { return arc_.empty() ? 0 : arc_.back(); }
  // 0 is the first point, 1 the last; outside [0, 1] clamps.
  Vec3 PointAt(float fraction) const;
  // The fraction of the way at which the curve passes points[index].
  float KnotFraction(std::size_t index) const;

 private:
  Vec3 Segment(std::size_t segment, float t) const;
  Vec3 Control(std::ptrdiff_t index) const;

  std::vector<Vec3> points_;
  std::vector<float> arc_;  // length from the start at every sample
};

// A handle on a tween. It stays safe to use after the tween has ended (it then does nothing), but not
// after the world that runs it is gone. The setters are meant for right after the tween is made.
class Tween {
 public:
  Tween() = default;
  TweenId id() const { return id_; }
  bool IsActive() const;
  void Kill();
  // Jumps to the end value and runs the completion.
  void Complete();

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetRealTime(bool realTime = true);
  Tween& SetSpeed(float unitsPerSecond);
  Tween& SetLoops(LoopType loop);
  Tween& OnComplete(std::function<void()> onComplete);

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}
  TweenParams* Params() const;

  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
};

class TweenSystem {
 public:
  TweenSystem();
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  Tween MoveTo(SceneObject& object, Vec3 position, TweenParams params);
  Tween MoveTo(SceneObject& object, Vec3 position, float time) { return MoveTo(object, position, {.time = time}); }
  // Moves one coordinate and leaves the other two to whoever else moves the object.
  Tween MoveAxis(SceneObject& object, Axis axis, float to, TweenParams params);
  Tween MoveAxis(SceneObject& object, Axis axis, float to, float time) {
    return MoveAxis(object, axis, to, {.time = time});
  }
  // Along a curve through the points, from the first to the last; fewer than two points jump there.
  Tween MoveAlong(SceneObject& object, std::span<const Vec3> points, TweenParams params);
  Tween ScaleTo(SceneObject& object, Vec3 scale, TweenParams params);
  Tween ScaleTo(SceneObject& object, Vec3 scale, float time) { return ScaleTo(object, scale, {.time = time}); }
  Tween ScaleTo(SceneObject& object, float scale, float time) {
    return ScaleTo(object, Vec3{scale, scale, scale}, {.time = time});
  }
  // Hands every step's value to onUpdate, the exact end value last.
  Tween ValueTo(SceneObject& owner, float from, float to, std::function<void(float)> onUpdate, TweenParams params);
  Tween ValueTo(SceneObject& owner, float from, float to, std::function<void(float)> onUpdate, float time) {
    return ValueTo(owner, from, to, std::move(onUpdate), {.time = time});
  }

  bool IsActive(TweenId id) const;
  void Kill(TweenId id);
  void Complete(TweenId id);
  // Every tween the object owns, in start order; with complete, each jumps to its end first.
  void KillTweensOf(const SceneObject& owner, bool complete = false);
  bool IsTweening(const SceneObject& owner) const;

  // Frame step 7.
  void Advance(float gameDelta, float realDelta);
  // Drops every tween of a destroyed object, without callbacks.
  void DropOwner(const SceneObject& owner);

 private:
  friend class Tween;
  enum class Kind : std::uint8_t { Move, MoveAxis, Path, Scale, Value };
  struct Record;

  Tween Add(SceneObject& owner, Kind kind, TweenParams params);
  Record* Find(TweenId id) const;
  void Step(Record& record, double delta);
  void Begin(Record& record);
  void FinishCycle(Record& record);
  void ApplyFraction(Record& record, float progress);
  void ApplyEnd(Record& record, bool atEnd);
  void Put(Record& record, Vec3 value);
  void Compact();

  std::vector<std::unique_ptr<Record>> records_;       // start order, so ids ascend
  std::vector<std::unique_ptr<Record>> spareRecords_;  // ended, emptied, for the next tweens
  TweenId nextId_ = 1;
  bool advancing_ = false;
  bool anyDead_ = false;
};

}  // namespace eng
