#include "core/Paths.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"

namespace Brivel {
namespace {

// A path whose ends are the same point takes its end tangents from the other end. Only exactly equal
// ends count: ends a hair apart are an open path, whose smoothing differs all along.
bool IsClosed(const std::vector<eng::Vec3>& points) { return points.front() == points.back(); }

// The control points with one extra at each end, so that the spline passes through every given point.
std::vector<eng::Vec3> Extended(const std::vector<eng::Vec3>& points) {
  std::size_t n = points.size();
  std::vector<eng::Vec3> extended;
  extended.reserve(n + 2);
  if (IsClosed(points)) {
    extended.push_back(points[n - 2]);
    extended.insert(extended.end(), points.begin(), points.end());
    extended.push_back(points[1]);
  } else {
    extended.push_back(points[0] + (points[0] - points[1]));
    extended.insert(extended.end(), points.begin(), points.end());
    extended.push_back(points[n - 1] + (points[n - 1] - points[n - 2]));
  }
  return extended;
}

// The uniform Catmull-Rom spline through c[1] ... c[count - 2] at t in [0, 1].
eng::Vec3 Interpolate(const std::vector<eng::Vec3>& c, float t) {
  int sections = static_cast<int>(c.size()) - 3;
  int k = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
  float u = t * static_cast<float>(sections) - static_cast<float>(k);
  const eng::Vec3& a = c[static_cast<std::size_t>(k)];
  const eng::Vec3& b = c[static_cast<std::size_t>(k + 1)];
  const eng::Vec3& cc = c[static_cast<std::size_t>(k + 2)];
  const eng::Vec3& d = c[static_cast<std::size_t>(k + 3)];
  return 0.5f * ((-1 * a + 3 * b - 3 * cc + d) * (u * u * u) + (2 * a - 5 * b + 4 * cc - d) * (u * u) +
                 (-1 * a + cc) * u + 2 * b);
}

}  // namespace

void Paths::Awake() {
  instance = this;
  std::size_t path = 0;
  for (PathPoints* points : gameObject().GetComponents<PathPoints>()) {
    if (path == waypoints.size()) break;
    waypoints[path++] = Smooth(points->controlPoints);
  }
}

eng::SceneObject& Paths::Create(eng::World& world, const PathData& data) {
  eng::SceneObject& object = world.CreateObject(data.name.empty() ? "Paths" : data.name);
  object.SetTag("Paths");
  for (const auto& controlPoints : data.controlPoints) object.AddComponent<PathPoints>().controlPoints = controlPoints;
  object.AddComponent<Paths>();
  return object;
}

std::vector<eng::Vec3> Paths::Smooth(const std::vector<eng::Vec3>& controlPoints, int smoothing) {
  if (controlPoints.size() < 2) return controlPoints;
  std::vector<eng::Vec3> extended = Extended(controlPoints);
  int samples = static_cast<int>(extended.size()) * smoothing;
  std::vector<eng::Vec3> smoothed;
  smoothed.reserve(static_cast<std::size_t>(samples));
  for (int i = 1; i <= samples; ++i)
    smoothed.push_back(Interpolate(extended, static_cast<float>(i) / static_cast<float>(samples)));
  return smoothed;
}

}  // namespace Brivel
