#pragma once
// The chain controller of one path: its ball list, front (index 0, nearest the hole) to rear, and the
// path's waypoints. The counts and the level shared by every path of the level are static.
#include <optional>
#include <utility>
#include <vector>

#include "core/LevelData.h"
#include "core/Sphere.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Brivel {

class SphereController : public eng::Component {
 public:
  Sphere::List spheres;
  int index = 0;  // path number, 0 or 1
  Sphere::List listPushers;
  Sphere::List listMultiColors;

  // Shared by all paths of the level.
  static inline int lastSphere = 0;
  static inline std::vector<SphereType> currentTypes;  // balls per colour on the board
  static inline Attacks attacks;
  static inline float beginDelayTime = 0;

  float defaultSpeed = 0;
  float leaderBeginSpeed = 0;
  bool completeSpawning = false;

  // A new ball from its template, in no list: with no type, a colour drawn among those on the board.
  static Sphere& Spawn(std::optional<Sphere::Type> type);
  void StopAll();
  void Resume();
  void BeginBackwarding();
  void EndBackwarding();

  // Waypoint 0 is the path start, the last one the path end.
  const std::vector<eng::Vec3>& Waypoints() const { return waypoints_; }
  void SetWaypoints(std::vector<eng::Vec3> waypoints) { waypoints_ = std::move(waypoints); }

 private:
  std::vector<eng::Vec3> waypoints_;
};

}  // namespace Brivel
