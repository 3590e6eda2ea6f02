// Real time into fixed steps, and the letterbox that keeps the board's aspect in any window.
#include "platform/sdl/window/FrameClock.h"

#include <gtest/gtest.h>

#include "platform/sdl/window/Window.h"

namespace {

using eng::sdl::FrameClock;
using eng::sdl::Letterbox;

constexpr double kStep = 1.0 / 60.0;

TEST(FrameClock, CarriesTheRestOfAStepToTheNextFrame) {
  FrameClock clock(kStep);
  EXPECT_EQ(clock.StepsFor(kStep * 0.6), 0);
  EXPECT_EQ(clock.StepsFor(kStep * 0.6), 1);  // 1.2 steps so far
  EXPECT_EQ(clock.StepsFor(kStep * 1.9), 2);  // 0.2 carried + 1.9
  EXPECT_EQ(clock.StepsFor(-1), 0);           // a clock going back adds nothing
}

TEST(FrameClock, BlendIsTheShareOfAStepPastTheLastOne) {
  FrameClock clock(kStep);
  EXPECT_EQ(clock.StepsFor(kStep * 0.25), 0);
  EXPECT_NEAR(clock.Blend(), 0.25, 1e-9);
  EXPECT_EQ(clock.StepsFor(kStep * 1.5), 1);
  EXPECT_NEAR(clock.Blend(), 0.75, 1e-9);
  EXPECT_EQ(clock.StepsFor(60.0), 4);
  EXPECT_EQ(clock.Blend(), 0) << "a stall lets the time go, so the last step's state is drawn";
}

TEST(FrameClock, AfterAStallRunsAtMostItsCapAndLetsTheRestGo) {
  FrameClock clock(kStep, 4);
  EXPECT_EQ(clock.StepsFor(2.0), 4);
  EXPECT_EQ(clock.StepsFor(kStep * 0.5), 0);  // nothing of the stall was kept
  EXPECT_EQ(clock.StepsFor(kStep * 0.5), 1);
}

struct Fit {
  eng::Vec2 window;
  float scale;
  eng::Vec2 offset;
};

class LetterboxFit : public ::testing::TestWithParam<Fit> {};

TEST_P(LetterboxFit, KeepsTheAspectCentredAndMapsThePointerBack) {
  Letterbox box = Letterbox::Fit({540, 960}, GetParam().window);
  EXPECT_FLOAT_EQ(box.scale, GetParam().scale);
  EXPECT_FLOAT_EQ(box.offset.x, GetParam().offset.x);
  EXPECT_FLOAT_EQ(box.offset.y, GetParam().offset.y);
  // The board's bottom-left corner is the window's lower-left corner of the board area.
  eng::Vec2 corner = box.ToWindow({0, 0});
  EXPECT_FLOAT_EQ(corner.x, GetParam().offset.x);
  EXPECT_FLOAT_EQ(corner.y, GetParam().offset.y + 960 * GetParam().scale);
  eng::Vec2 back = box.ToBoard(box.ToWindow({123, 456}));
  EXPECT_NEAR(back.x, 123, 1e-3);
  EXPECT_NEAR(back.y, 456, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(Fit{{540, 960}, 1, {0, 0}}, Fit{{1080, 1920}, 2, {0, 0}},
                                           Fit{{1920, 1080}, 1.125f, {656.25f, 0}},  // bars left and right
                                           Fit{{540, 1200}, 1, {0, 120}}));          // bars above and below

}  // namespace
