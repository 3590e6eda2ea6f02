/*
 * Checks the camera's view size, its conversion between pixels and world units, and the choice of
 * the main camera. The visible height is fixed at 10 units and the width follows the screen's
 * aspect ratio, with screen points counted from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include "platform/engine/World.h"

namespace eng {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  World world;
  Camera& camera = world.CreateObject("camera").AddComponent<Camera>();
};

TEST_F(CameraTest, ThePortraitScreenShowsAboutFivePointSixByTenUnits) {
  EXPECT_EQ(camera.screenSize(), kDefaultScreenSize);
  EXPECT_FLOAT_EQ(camera.halfHeight(), 5);
  // Half the height times the aspect ratio: 5 * 540 / 960 = 2.8125. At 600 by 800 the same rule
  // gives 3.75.
  EXPECT_FLOAT_EQ(camera.halfWidth(), 2.8125f);
  world.display().SetScreenSize({600, 800});
  EXPECT_FLOAT_EQ(camera.halfWidth(), 3.75f) << "a wider window shows more of the sides, not less height";
  world.display().SetScreenSize({0, 800});
  EXPECT_EQ(camera.screenSize(), (Vec2{600, 800})) << "a size without area is ignored";
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
  struct Case {
    const char* name;
    Vec3 eye;
    Vec2 screen;
    Vec3 world;
  };
  // In the last case x = 135 is a quarter of 540, halfway from the centre to the left edge, hence
  // -1.40625. There y = 720 is three quarters of 960, hence +2.5. The camera's own position is
  // then added.
  const Case cases[] = {
      {"bottom-left corner", {0, 0, -10}, {0, 0}, {-2.8125f, -5, -10}},
      {"top-right corner", {0, 0, -10}, {540, 960}, {2.8125f, 5, -10}},
      {"centre", {0, 0, -10}, {270, 480}, {0, 0, -10}},
      {"a quarter in, camera moved", {1, -2, -10}, {135, 720}, {1 - 1.40625f, -2 + 2.5f, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera.transform().SetPosition(c.eye);
    // The eye is at z = -10, so a distance of 10 lands on the plane z = 0.
    Vec3 onPlane = camera.ScreenToWorldPoint(Vec3{c.screen.x, c.screen.y, 10});
    EXPECT_FLOAT_EQ(onPlane.x, c.world.x);
    EXPECT_FLOAT_EQ(onPlane.y, c.world.y);
    EXPECT_FLOAT_EQ(onPlane.z, 0) << "z is the distance in front of the camera";
    Vec3 back = camera.WorldToScreenPoint(onPlane);
    EXPECT_NEAR(back.x, c.screen.x, 1e-3);
    EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    EXPECT_FLOAT_EQ(back.z, 10);
  }
}

TEST_F(CameraTest, MainIsTheFirstTaggedCameraElseTheFirstEnabledOne) {
  EXPECT_EQ(Camera::main(), &camera);
  SceneObject& tagged = world.CreateObject("game camera");
  tagged.SetTag(kMainCameraTag);
  Camera& game = tagged.AddComponent<Camera>();
  // The tag outweighs the order of creation: this camera was made second.
  EXPECT_EQ(Camera::main(), &game);
  tagged.SetActive(false);
  EXPECT_EQ(Camera::main(), &camera);
  // With the tagged object inactive and this component disabled, no camera is left to choose, and
  // the result is null.
  camera.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged.SetActive(true);
  EXPECT_EQ(Camera::main(), &game);
}

}  // namespace
}  // namespace eng
