#pragma once
// The desktop program: the game in a window, either the whole flow from the first scene or one match
// on the local platform; screenshots and a frame-time benchmark for tests and the README.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace desktop {

inline constexpr int kExitOk = 0, kExitFileError = 1, kExitUsage = 2, kExitRefused = 3, kExitNoDisplay = 5;

// `launched` is when the process began, for the start-up figure of the benchmark.
int RunDesktop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::chrono::steady_clock::time_point launched);

}  // namespace desktop
