#pragma once
// The chain's calls out to the match controller, the score and the cannon. Each goes to the scene's
// instance when there is one, so a chain runs as well in a scene without them. A probe (tests, the
// simulator's report) may listen to every call, whether or not an instance takes it.
#include "core/Sphere.h"
#include "platform/engine/Math.h"

namespace Brivel {

class MatchProbe {
 public:
  virtual ~MatchProbe() = default;
  virtual void OnAddScore(int points) { (void)points; }
  virtual void OnFallingHole() {}
  virtual void OnGroupCompliment(const Sphere::List& group) { (void)group; }
  virtual void OnBonus(eng::Vec3 position, int bonus) { (void)position, (void)bonus; }
  virtual void OnCompleteTime(float time) { (void)time; }
  virtual void OnCompletePath(int pathIndex) { (void)pathIndex; }
  // A ball of a wave has entered path `path` at list index `index`, its ice set.
  virtual void OnSpawned(int path, int index, const Sphere& ball) { (void)path, (void)index, (void)ball; }
  // The cannon drew a new ball from its own stream after `shotsFired` shots.
  virtual void OnCannonRefill(int shotsFired, const Sphere& ball) { (void)shotsFired, (void)ball; }
};

class MatchLink {
 public:
  MatchLink() = delete;

  static inline MatchProbe* probe = nullptr;

  static void AddScore(int points);
  static void IncreaseFallingHole();
  // The streak compliment of an exploded group, then the item hook.
  static void GiveCompliment(const Sphere::List& group);
  static void GiveCompliment(eng::Vec3 position, int bonus);
  static void SetCompleteTime(float time);
  static void OnCompletePath(int pathIndex);
  static void UpdateShooterBalls();
  static void ReportSpawned(int path, int index, const Sphere& ball);
  static void ReportCannonRefill(int shotsFired, const Sphere& ball);
  // The match has ended (its result is out); never in a scene without a match controller.
  static bool MatchIsOver();
  // The aim of the cannon; straight up when there is no cannon.
  static eng::Vec3 ShooterDirection();
};

}  // namespace Brivel
