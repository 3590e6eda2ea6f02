#pragma once
// The simulator program: arguments in, one JSON line and an exit code out.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class KeyValueStore;
}

namespace sim {

enum ExitCode : int {
  kExitPlayed = 0,
  kExitFileError = 1,  // a record, store or ledger file could not be used
  kExitUsage = 2,
  kExitRefused = 3,  // the game refused the level or a game parameter
  kExitInvariant = 4,
};

// The store file a program was given, or a store in memory when none was. Throws eng::StoreError.
std::unique_ptr<eng::KeyValueStore> OpenStore(const std::optional<std::filesystem::path>& file);

struct MatchRun;

// Prints the match's line and writes its record when a file is given; a record or ledger that could not be
// written is said on `err` after `prefix`. False when one could not.
bool ReportRun(const MatchRun& run, const std::optional<std::filesystem::path>& record, std::ostream& out,
               std::ostream& err, std::string_view prefix);

// `args` are the arguments after the program name.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
