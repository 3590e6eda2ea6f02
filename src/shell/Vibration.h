#pragma once
// The phone's vibrator as the game asks for it. Every call goes to the vibrator service (a stand-in
// that logs, off the phone); lengths go through as they are, patterns and cancels are logged.
#include <cstdint>
#include <vector>

namespace Brivel {

class vibration {
 public:
  vibration() = delete;

  static constexpr std::int32_t kDefaultMilliseconds = 400;

  static void Vibrate();
  static void Vibrate(std::int64_t milliseconds);
  // Off and on lengths in turn; repeat is the index to loop from, -1 for once.
  static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
  static bool HasVibrator() { return true; }
  static void Cancel();
};

}  // namespace Brivel
