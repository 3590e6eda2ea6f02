// The window's loop in this process, on a display taken to refresh at 240 Hz, so that three drawn frames
// in four run no game step: clicks that come between drawn frames must all reach the match and its record.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/MatchRecord.h"
#include "orbchain/DesktopGame.h"
#include "tests/apps/window/SdlEvents.h"

namespace {

namespace fs = std::filesystem;

// After drawn frames of its choosing, puts clicks in the window's event queue as the display system
// would: a press and its release some drawn frames apart, or both before the same drawn frame; then
// closes the window.
class Clicker final : public desktop::FrameWatcher {
 public:
  Clicker(int clicks, int holdFrames) : clicks_(clicks), hold_(holdFrames) {}

  bool Shown(int shown, std::chrono::steady_clock::time_point, std::chrono::steady_clock::time_point) override {
    constexpr int kFirst = 120, kEvery = 7;  // the match's camera stands long before the first click
    constexpr int kX = 270, kY = 560;        // on the board, below the pause button
    int k = shown - kFirst;
    if (k < 0) return true;
    int click = k / kEvery, phase = k % kEvery;
    if (click < clicks_) {
      if (phase == 0) window_test::PushButton(SDL_MOUSEBUTTONDOWN, {static_cast<float>(kX), static_cast<float>(kY)});
      if (phase == hold_) window_test::PushButton(SDL_MOUSEBUTTONUP, {static_cast<float>(kX), static_cast<float>(kY)});
    } else if (k == clicks_ * kEvery + 8) {
      window_test::PushQuit();
    }
    return true;
  }

 private:
  int clicks_, hold_;
};

TEST(WindowInput, EveryClickBetweenDrawnFramesOfAFastDisplayReachesTheRecord) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* name;
    int holdFrames;  // drawn frames between a press and its release; 0: both before one drawn frame
  };
  constexpr int kClicks = 24;
  for (Case c : {Case{"held over drawn frames", 3}, Case{"pressed and released at once", 0}}) {
    fs::path record = fs::temp_directory_path() / ("orbchain-clicks-" + std::to_string(::getpid()) + ".txt");
    Clicker clicker(kClicks, c.holdFrames);
    std::ostringstream out, err;
    int code = desktop::RunDesktop({"--level", "1", "--seed", "3", "--display-hz", "240", "--record", record.string()},
                                   out, err, std::chrono::steady_clock::now(), &clicker);
    ASSERT_EQ(code, desktop::kExitOk) << c.name << ": " << err.str();
    host::MatchRecord played = host::ReadRecord(record);
    fs::remove(record);

    int downs = 0, ups = 0;
    std::uint64_t lastDown = 0;
    for (const host::InputEvent& input : played.inputs) {
      if (input.kind == host::InputEvent::Kind::Down) {
        EXPECT_EQ(downs, ups) << c.name << ": a press before the last one was released, frame " << input.frame;
        ++downs;
        lastDown = input.frame;
      } else if (input.kind == host::InputEvent::Kind::Up) {
        ++ups;
        EXPECT_EQ(downs, ups) << c.name << ": a release without its press, frame " << input.frame;
        EXPECT_GE(input.frame, lastDown) << c.name;
      }
    }
    EXPECT_EQ(downs, kClicks) << c.name;
    EXPECT_EQ(ups, kClicks) << c.name;
  }
}

}  // namespace
