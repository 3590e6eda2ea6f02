#include "core/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/World.h"

namespace Brivel {
namespace {

using eng::Vec3;

constexpr float kTolerance = 1e-4f;

Vec3 Direction(Vec3 from, Vec3 to) { return (to - from).Normalized(); }

TEST(Paths, TwoControlPointsGiveTwentyEvenlySpacedWaypointsPastTheStart) {
  std::vector<Vec3> waypoints = Paths::Smooth({{0, 0, 0}, {10, 0, 0}});
  ASSERT_EQ(waypoints.size(), 20u);
  for (std::size_t k = 0; k < waypoints.size(); ++k) {
    EXPECT_NEAR(waypoints[k].x, 0.5f * static_cast<float>(k + 1), kTolerance) << "waypoint " << k;
    EXPECT_NEAR(waypoints[k].y, 0, kTolerance);
  }
}

TEST(Paths, EveryControlPointAddsFiveWaypointsAndTheCurvePassesThroughThem) {
  std::vector<Vec3> points{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 1, 0}};
  std::vector<Vec3> waypoints = Paths::Smooth(points);
  ASSERT_EQ(waypoints.size(), (points.size() + 2) * 5);
  EXPECT_NEAR(waypoints.back().x, 6, kTolerance);
  EXPECT_NEAR(waypoints.back().y, 1, kTolerance);
}

// A closed square: the open rule starts nearly along the first side; the closed one turns through the
// joint, so the path leaves its start as it arrives at its end, mirrored about the joint's tangent.
TEST(Paths, AClosedPathTakesItsEndTangentsFromTheOtherEnd) {
  std::vector<Vec3> open{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  std::vector<Vec3> closed = open;
  closed.push_back({0, 0, 0});

  Vec3 openStart = Direction(open.front(), Paths::Smooth(open).front());
  EXPECT_GT(openStart.y, -0.1f);

  std::vector<Vec3> waypoints = Paths::Smooth(closed);
  Vec3 start = Direction(closed.front(), waypoints.front());
  Vec3 end = Direction(waypoints[waypoints.size() - 2], waypoints.back());
  EXPECT_LT(start.y, -0.4f) << "the start already turns towards the last side";
  EXPECT_NEAR(start.x, -end.y, kTolerance);
  EXPECT_NEAR(start.y, -end.x, kTolerance);
}

// Only equal ends close a path; ends a hair apart smooth exactly as the open path does.
TEST(Paths, APathIsClosedOnlyWhenItsEndsAreEqual) {
  const std::vector<Vec3> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  struct Case {
    const char* name;
    Vec3 last;
    bool closed;
  } cases[] = {
      {"equal ends", {0, 0, 0}, true},
      {"1e-5 apart", {1e-5f, 0, 0}, false},
      {"1e-6 apart", {0, 1e-6f, 0}, false},
  };
  for (const Case& c : cases) {
    std::vector<Vec3> points = square;
    points.push_back(c.last);
    Vec3 start = Direction(points.front(), Paths::Smooth(points).front());
    // The open rule leaves along the first side; the closed one already turns towards the last side.
    EXPECT_EQ(start.y < -0.4f, c.closed) << c.name << ": start direction y " << start.y;
  }
}

TEST(Paths, ASingleControlPointIsItsOwnPath) {
  std::vector<Vec3> waypoints = Paths::Smooth({{1, 2, 0}});
  ASSERT_EQ(waypoints.size(), 1u);
  EXPECT_EQ(waypoints[0], (Vec3{1, 2, 0}));
}

TEST(Paths, ThePathObjectBuildsOneWaypointListPerPathAndPublishesItself) {
  eng::World world;
  eng::SceneObject& object = Paths::Create(world, {"Paths_Two", {{{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {0, 11, 0}}}});
  EXPECT_EQ(object.tag(), "Paths");
  EXPECT_EQ(object.name(), "Paths_Two");
  ASSERT_TRUE(Paths::instance);
  EXPECT_EQ(Paths::instance.get(), object.GetComponent<Paths>());
  ASSERT_EQ(Paths::instance->waypoints[0].size(), 20u);
  ASSERT_EQ(Paths::instance->waypoints[1].size(), 20u);
  EXPECT_NEAR(Paths::instance->waypoints[1].back().y, 11, kTolerance);
}

}  // namespace
}  // namespace Brivel
