#pragma once
// The desktop program's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/bots/Bots.h"

namespace desktop {

struct DesktopOptions {
  // A match at once on the local platform (skipping the menu), with these game parameters as given.
  std::optional<std::string> minLevel, maxLevel, boosters;
  std::optional<std::uint64_t> seed;
  std::optional<host::BotKind> bot;  // none given: the player plays (a match's, or each platform match's)
  std::optional<std::filesystem::path> record, screenshot, store, ledger;
  int frames = 0;                  // the frames to run before the screenshot is taken, or before the benchmark measures
  int benchFrames = 0;             // measures this many displayed frames and prints their median and 99th percentile
  std::optional<int> pressBackAt;  // presses the back key at this frame (a screenshot of the pause dialog)
  bool platform = false;           // opens straight on the local platform's screen, as the menu's Play button does
  bool fast = false;               // one step per drawn frame as fast as it draws, without waiting for real time
  // Each drawn frame counts as 1/displayHz s of game time, drawn as fast as it draws.
  std::optional<int> displayHz;
  bool colourSymbols = true;
  bool help = false;

  bool matchMode() const { return minLevel.has_value(); }
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
DesktopOptions ParseDesktopArguments(const std::vector<std::string>& args);
std::string DesktopUsage();

}  // namespace desktop
