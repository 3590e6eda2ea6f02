// The walk along a path: a measured path and the same waypoints walked unmeasured give the same bits,
// and a walk that leaves the path finds nothing and leaves its outputs alone.
#include "core/PathGeometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace Brivel {
namespace {

using eng::Vec3;

// Uneven segments in three dimensions, so that lengths and directions round differently.
const std::vector<Vec3> kPath = {
    {0, 0, 0}, {1.3f, 0.2f, 0}, {1.7f, 2.9f, 0.4f}, {-0.6f, 3.1f, 0.1f}, {-0.6f, 7.77f, 0}};

// One row of the table: where the marker stands, which way and how far to walk, and what must come
// back. pathIndex means nothing when found is false, and the test moves on before comparing it.
struct Walk {
  const char* name;
  Vec3 marker;
  int pathMarker;
  int side;  // -1 behind, else ahead
  float distance;
  bool found;
  int pathIndex;  // when found
};

// Runs one row through either form of the walk. A null measured picks the static functions, which
// get kPath itself, while the other arguments stay the same, so any difference in the results
// comes from the measuring.
bool Locate(const PathGeometry* measured, const Walk& walk, Vec3& place, int& pathIndex) {
  if (measured)
    return walk.side == -1 ? measured->LocateBehind(walk.marker, walk.pathMarker, walk.distance, place, pathIndex)
                           : measured->LocateAhead(walk.marker, walk.pathMarker, walk.distance, place, pathIndex);
  return walk.side == -1
             ? PathGeometry::LocateBehind(kPath, walk.marker, walk.pathMarker, walk.distance, place, pathIndex)
             : PathGeometry::LocateAhead(kPath, walk.marker, walk.pathMarker, walk.distance, place, pathIndex);
}

// Compares floats by their bits, since == would let 0 and -0 pass as equal.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(PathGeometry, MeasuredAndUnmeasuredWalksFindTheSamePlaceToTheBit) {
  const Walk walks[] = {
      {"behind, within the marker's segment", {1.5f, 1.55f, 0.2f}, 1, -1, 0.5f, true, 1},
      {"behind, across two segments", {-0.6f, 5, 0.05f}, 3, -1, 5.0f, true, 1},
      {"behind, past the start", {1.5f, 1.55f, 0.2f}, 1, -1, 9.0f, false, 0},
      {"ahead, within the marker's segment", {0.65f, 0.1f, 0}, 0, 1, 0.3f, true, 0},
      {"ahead, across three segments", {0.65f, 0.1f, 0}, 0, 1, 6.2f, true, 3},
      {"ahead, past the end", {-0.6f, 5, 0.05f}, 3, 1, 3.0f, false, 0},
      {"the marker on the last waypoint's segment number", {-0.6f, 7.77f, 0}, 4, -1, 0.1f, false, 0},
      {"a negative segment", {0, 0, 0}, -1, 1, 0.1f, false, 0},
  };
  const PathGeometry path(kPath);
  ASSERT_EQ(path.Waypoints(), kPath);
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.name);
    // Start values that no walk on kPath can produce, so an output written by a failed walk shows
    // up.
    Vec3 measuredPlace{-9, -9, -9}, unmeasuredPlace{-9, -9, -9};
    int measuredIndex = -7, unmeasuredIndex = -7;
    bool measured = Locate(&path, walk, measuredPlace, measuredIndex);
    bool unmeasured = Locate(nullptr, walk, unmeasuredPlace, unmeasuredIndex);
    EXPECT_EQ(measured, walk.found);
    EXPECT_EQ(unmeasured, walk.found);
    if (!walk.found) {
      EXPECT_EQ(measuredIndex, -7);
      EXPECT_EQ(measuredPlace, (Vec3{-9, -9, -9}));
      continue;
    }
    EXPECT_EQ(measuredIndex, walk.pathIndex);
    EXPECT_EQ(unmeasuredIndex, walk.pathIndex);
    EXPECT_EQ(Bits(measuredPlace.x), Bits(unmeasuredPlace.x));
    EXPECT_EQ(Bits(measuredPlace.y), Bits(unmeasuredPlace.y));
    EXPECT_EQ(Bits(measuredPlace.z), Bits(unmeasuredPlace.z));
    // The place lies `distance` along the path from the marker.
    float along =
        eng::Distance(walk.marker, kPath[static_cast<std::size_t>(walk.pathMarker + (walk.side == -1 ? 0 : 1))]);
    // Adds the whole segments between the marker's and the found one. Behind from segment 3 to
    // segment 1 this adds segments 2 and 1, so along reaches back to waypoint 1.
    for (int j = walk.pathMarker; j != walk.pathIndex; j += walk.side == -1 ? -1 : 1)
      along += PathGeometry::Measure(kPath, walk.side == -1 ? j - 1 : j + 1).length;
    // The far end of the found segment, up to which along was summed. The walk stops short of it,
    // so taking off the piece between the place and this end leaves the distance walked.
    Vec3 end = kPath[static_cast<std::size_t>(walk.side == -1 ? walk.pathIndex : walk.pathIndex + 1)];
    EXPECT_NEAR(along - eng::Distance(end, measuredPlace), walk.distance, 1e-4f);
  }
}

}  // namespace
}  // namespace Brivel
