#pragma once
// The motion activities in progress in the current match; shooting and match checks wait until none is.
#include <cstddef>
#include <vector>

namespace Brivel {

class GameState {
 public:
  enum class State : int {
    Normal = 0,
    Flying = 1,
    Joining = 2,
    Reversing = 3,
    Backwarding = 4,
  };

  GameState() = delete;

  // One entry per activity in progress, in the order they began; after Init a single Normal that stays.
  static inline std::vector<State> states;
  static constexpr std::size_t kStatesRoom = 64;
  // True while the pause item holds every chain still; not part of `states`.
  static inline bool pauseByItem = false;

  static void Init();

  static void BeginFlying() { Begin(State::Flying); }
  static void BeginJoining() { Begin(State::Joining); }
  static void BeginReversing() { Begin(State::Reversing); }
  static void BeginBackwarding() { Begin(State::Backwarding); }

  static void EndFlying() { End(State::Flying); }
  static void EndJoining() { End(State::Joining); }
  static void EndReversing() { End(State::Reversing); }
  static void EndBackwarding() { End(State::Backwarding); }

  static bool IsNormal();
  static bool IsFlying() { return Has(State::Flying); }
  static bool IsJoining() { return Has(State::Joining); }
  static bool IsReversing() { return Has(State::Reversing); }
  static bool IsBackwarding() { return Has(State::Backwarding); }

  // The most recently begun activity; throws std::logic_error when the list is empty (before Init).
  static State GetLastState();

 private:
  static void Begin(State state);
  static void End(State state);
  static bool Has(State state);
};

}  // namespace Brivel
