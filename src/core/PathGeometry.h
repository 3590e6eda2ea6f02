#pragma once
// A path as its waypoints, start (0) to end, with each segment between two waypoints measured once;
// and the walk along it: the place a distance behind or ahead of a marker. A value that owns its
// waypoints; a path that may change under its reader is walked with the static forms, which measure
// each segment as they pass it, with the same expressions, so that both give bit-identical places.
#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"

namespace Brivel {

class PathGeometry {
 public:
  struct Segment {
    float length;             // |w[j + 1] - w[j]|
    eng::Vec3 ahead, behind;  // (w[j + 1] - w[j]).Normalized(), (w[j] - w[j + 1]).Normalized()
  };

  PathGeometry() = default;
  explicit PathGeometry(std::vector<eng::Vec3> waypoints);

  const std::vector<eng::Vec3>& Waypoints() const { return waypoints_; }
  bool empty() const { return waypoints_.empty(); }
  // Segment j runs from waypoint j to waypoint j + 1.
  static Segment Measure(const std::vector<eng::Vec3>& w, int j);

  // From `marker`, which lies on segment `pathMarker`, the place `distance` along the path behind it
  // (towards the start) or ahead of it (towards the end), and the segment that place lies on. False,
  // with both left as they were, when the walk leaves the path or the marker's segment is not on it.
  // Every follower asks for the place behind its leader each frame: that walk is inline.
  [[gnu::always_inline]] bool LocateBehind(eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place,
                                           int& pathIndex) const {
    return WalkBehind(waypoints_.data(), WaypointCount(), Measured{segments_.data()}, marker, pathMarker, distance,
                      place, pathIndex);
  }
  bool LocateAhead(eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place, int& pathIndex) const;
  // LocateBehind with the path's storage in hand: a walk over a chain's balls holds it by value, so that
  // it is not read again at each ball. Valid while the path lives unchanged.
  struct Behind {
    const eng::Vec3* waypoints;
    int count;
    const Segment* segments;
    bool operator()(eng::Vec3 marker, int pathMarker, float distance, eng::Vec3& place, int& pathIndex) const {
      return WalkBehind(waypoints, count, Measured{segments}, marker, pathMarker, distance, place, pathIndex);
    }
  };
  Behind WalkBehindFrom() const { return {waypoints_.data(), WaypointCount(), segments_.data()}; }
  // The same walks on waypoints not measured beforehand.
  [[gnu::always_inline]] static bool LocateBehind(const std::vector<eng::Vec3>& w, eng::Vec3 marker, int pathMarker,
                                                  float distance, eng::Vec3& place, int& pathIndex) {
    return WalkBehind(w.data(), static_cast<int>(w.size()), Unmeasured{w}, marker, pathMarker, distance, place,
                      pathIndex);
  }
  static bool LocateAhead(const std::vector<eng::Vec3>& w, eng::Vec3 marker, int pathMarker, float distance,
                          eng::Vec3& place, int& pathIndex);

 private:
  struct Measured {
    const Segment* segments;
    const Segment& operator()(int j) const { return segments[static_cast<std::size_t>(j)]; }
  };
  struct Unmeasured {
    const std::vector<eng::Vec3>& w;
    Segment operator()(int j) const { return Measure(w, j); }
  };

  template <class SegmentOf>
  [[gnu::always_inline]] static bool WalkBehind(const eng::Vec3* w, int count, SegmentOf segmentAt, eng::Vec3 marker,
                                                int pathMarker, float distance, eng::Vec3& place, int& pathIndex) {
    if (pathMarker < 0 || pathMarker + 1 >= count) return false;
    float sum = eng::Distance(w[static_cast<std::size_t>(pathMarker)], marker);
    for (int j = pathMarker; j >= 0; --j) {
      if (j < pathMarker) sum += segmentAt(j).length;
      if (sum >= distance) {
        pathIndex = j;
        place = w[static_cast<std::size_t>(j)] + segmentAt(j).ahead * (sum - distance);
        return true;
      }
    }
    return false;
  }
  template <class SegmentOf>
  static bool WalkAhead(const std::vector<eng::Vec3>& w, SegmentOf segmentAt, eng::Vec3 marker, int pathMarker,
                        float distance, eng::Vec3& place, int& pathIndex);

  int WaypointCount() const { return static_cast<int>(waypoints_.size()); }

  std::vector<eng::Vec3> waypoints_;
  std::vector<Segment> segments_;  // one fewer than waypoints_
};

}  // namespace Brivel
