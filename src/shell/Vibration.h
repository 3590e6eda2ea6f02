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

  // The player's switch, a plain store entry. What the game goes by: off while the player has not
  // chosen, and when there is no store.
  static bool IsOn();
  // What the pause dialog's toggle shows: on while the player has not chosen. Needs the store.
  static bool ToggleShowsOn();
  static void SetOn(bool on);
};

}  // namespace Brivel
