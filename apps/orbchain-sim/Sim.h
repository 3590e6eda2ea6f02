#pragma once
// The simulator program: arguments in, one JSON line and an exit code out.
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

enum ExitCode : int {
  kExitPlayed = 0,
  kExitFileError = 1,  // a record, store or ledger file could not be used
  kExitUsage = 2,
  kExitRefused = 3,  // the game refused the level or a game parameter
  kExitInvariant = 4,
  kExitReplayDiffers = 5,  // a replay came to another result or checksum than its record holds
};

// `args` are the arguments after the program name.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
