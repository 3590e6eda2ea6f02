#pragma once
// Tallies of bookkeeping faults that leave no other trace: an End of a motion state that had no Begin,
// a ball destroyed a second time. Counted per match (GameState::Init starts them again); the chain
// invariants read them, nothing in play does.
#include <array>

namespace Brivel {

struct ChainAudit {
  ChainAudit() = delete;

  static inline std::array<int, 5> unmatchedEnds{};  // by GameState::State value
  static inline int repeatedDestroys = 0;

  static void Reset() {
    unmatchedEnds = {};
    repeatedDestroys = 0;
  }
};

}  // namespace Brivel
