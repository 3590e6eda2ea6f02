/*
 * Measures a path's segments at construction and walks from a marker towards the end to find the
 * place a given distance on. Both forms of LocateAhead run the same template and differ only in
 * whether a segment is read from the table or measured on the way.
 */
#include "core/PathGeometry.h"

#include <utility>

namespace Brivel {

PathGeometry::PathGeometry(std::vector<eng::Vec3> waypoints) : waypoints_(std::move(waypoints)) {
  const std::vector<eng::Vec3>& w = waypoints_;
  // Written as j + 1 < size so that an empty path or a single waypoint gives no segments.
  for (int j = 0; j + 1 < static_cast<int>(w.size()); ++j) segments_.push_back(Measure(w, j));
}

PathGeometry::Segment PathGeometry::Measure(const std::vector<eng::Vec3>& w, int j) {
  const eng::Vec3& a = w[static_cast<std::size_t>(j)];
  const eng::Vec3& b = w[static_cast<std::size_t>(j + 1)];
  return {eng::Distance(a, b), (b - a).Normalized(), (a - b).Normalized()};
}

template <class SegmentOf>
bool PathGeometry::WalkAhead(const std::vector<eng::Vec3>& w, SegmentOf segmentAt, eng::Vec3 marker, int pathMarker,
                             float distance, eng::Vec3& place, int& pathIndex) {
  const int count = static_cast<int>(w.size());
  if (pathMarker < 0 || pathMarker + 1 >= count) return false;
  // The marker's own segment counts only from the marker on. With waypoints at x = 0, 10, 20, a
  // marker at 4 and distance 9, sum is 6, then 16, and the place is 20 - 7 = 13.
  float sum = eng::Distance(w[static_cast<std::size_t>(pathMarker + 1)], marker);
  for (int j = pathMarker; j + 1 < count; ++j) {
    if (j > pathMarker) sum += segmentAt(j).length;
    if (sum >= distance) {
      pathIndex = j;
      place = w[static_cast<std::size_t>(j + 1)] + segmentAt(j).behind * (sum - distance);
      return true;
    }
  }
  return false;
}

bool PathGeometry::LocateAhead(eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place,
                               int& pathIndex) const {
  return WalkAhead(waypoints_, Measured{segments_.data()}, marker, pathMarker, distance, place, pathIndex);
}

bool PathGeometry::LocateAhead(const std::vector<eng::Vec3>& w, eng::Vec3 marker, int pathMarker, float distance,
                               eng::Vec3& place, int& pathIndex) {
  return WalkAhead(w, Unmeasured{w}, marker, pathMarker, distance, place, pathIndex);
}

}  // namespace Brivel
