#pragma once
// Tallies of bookkeeping faults that leave no other trace: a ball destroyed a second time. Counted per
// match (GameState::Init starts them again); the chain invariants read them, nothing in play does.

namespace Brivel {

struct ChainAudit {
  ChainAudit() = delete;

  static inline int repeatedDestroys = 0;

  static void Reset() { repeatedDestroys = 0; }
};

}  // namespace Brivel
