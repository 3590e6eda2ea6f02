// The frame the window shows is the same picture whether settled pieces come from the cached layer or
// every piece is drawn each frame through the renderer drawing used before (ORBCHAIN_DRAW=direct with
// OpenGL ES 2): moving chains, chains over the booster bar, and a paused board under a dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/apps/window/WindowTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace window_test;

struct Frame {
  const char* name;
  std::string args;
};

class SamePicture : public ::testing::TestWithParam<Frame> {
 protected:
  eng::testing::TempFolder folder_;
};

TEST_P(SamePicture, ComposedAndDirectDrawingShowTheSameFrame) {
  fs::path composed = folder_ / "composed.png", direct = folder_ / "direct.png";
  ProgramRun first = RunProgram("orbchain", GetParam().args + " --screenshot " + composed.string());
  ProgramRun second = RunProgram("orbchain", GetParam().args + " --screenshot " + direct.string(),
                                 "env ORBCHAIN_DRAW=direct SDL_RENDER_DRIVER=opengles2");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  ASSERT_EQ(second.exitCode, 0) << second.out;
  Picture a(composed), b(direct);
  ASSERT_TRUE(a.loaded() && b.loaded());
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  // Renderers may round a blend differently by a level; a piece missing or misplaced differs by far more.
  Difference difference = Compare(a, b, 8);
  EXPECT_LT(difference.meanAbs, 0.05);
  EXPECT_LT(difference.shareOver, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SamePicture,
    ::testing::Values(Frame{"RollingChains", "--level 5 --seed 7 --bot none --frames 900"},
                      Frame{"ChainsOverTheBoosterBar", "--level 5 --seed 7 --bot none --frames 1300"},
                      Frame{"PausedUnderADialog", "--level 1 --seed 2 --press-back-at 100 --frames 200"}),
    [](const ::testing::TestParamInfo<Frame>& info) { return std::string(info.param.name); });

}  // namespace
