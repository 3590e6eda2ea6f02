#pragma once
// Reads a ledger's hash chain: which lines were edited, which are missing, moved or swapped, and which
// are not ledger lines at all.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/tournament/Ledger.h"

namespace verify {

struct ChainBreak {
  std::size_t line = 0;  // the file line it is found at
  bool ownsLine = true;  // false: nothing stands at `line` for it (lines missing before it)
  std::string what;      // "line 7: edited", "line 9 missing", "lines 4 and 5 swapped" ...
};

// In file order. `contents` is a whole ledger (ReadLedger with kWholeLedger).
std::vector<ChainBreak> CheckChain(const eng::LedgerContents& contents);

}  // namespace verify
