#pragma once
// The desktop program: the game in a window, either the whole flow from the first scene or one match
// on the local platform; screenshots and a frame-time benchmark for tests and the README.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace desktop {

inline constexpr int kExitOk = 0, kExitFileError = 1, kExitUsage = 2, kExitRefused = 3, kExitNoDisplay = 5;

// Told of each frame the window's loop draws: the screenshot and the benchmark watch the loop so, and a
// test may.
class FrameWatcher {
 public:
  virtual ~FrameWatcher() = default;
  // Drawn, not yet shown; false ends the loop without showing it. `shown` counts from 1.
  virtual bool Drawn(int shown, bool finished) {
    (void)shown, (void)finished;
    return true;
  }
  // Shown; the frame's loop began at `start` and its drawing at `drawStart`. False ends the loop.
  virtual bool Shown(int shown, std::chrono::steady_clock::time_point start,
                     std::chrono::steady_clock::time_point drawStart) {
    (void)shown, (void)start, (void)drawStart;
    return true;
  }
};

// `launched` is when the process began, for the start-up figure of the benchmark.
int RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::chrono::steady_clock::time_point launched, FrameWatcher* watcher = nullptr);

}  // namespace desktop
