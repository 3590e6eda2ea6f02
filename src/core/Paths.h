#pragma once
// The level's path object: one component per path holding the control points as the level gives them,
// and `Paths`, which smooths them into the waypoint polylines the chains roll along.
#include <array>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace Brivel {

// The control points of one path, in order.
class PathPoints : public eng::Component {
 public:
  std::vector<eng::Vec3> controlPoints;
};

class Paths : public eng::Component {
 public:
  static constexpr int SMOOTHING = 5;
  static constexpr int MAX_PATHS = 2;

  static inline eng::Ref<Paths> instance;

  std::array<std::vector<eng::Vec3>, MAX_PATHS> waypoints;

  // Publishes itself and builds the waypoints from the object's path components, in their order.
  void Awake() override;

  // The path object of a level, tagged "Paths" and named after the level's path data.
  static eng::SceneObject& Create(eng::World& world, const PathData& data);
  // Catmull-Rom through the control points, sampled (count + 2) × smoothing times; the first sample
  // lies just past the first point, the last is the last point.
  static std::vector<eng::Vec3> Smooth(const std::vector<eng::Vec3>& controlPoints, int smoothing = SMOOTHING);
};

}  // namespace Brivel
