#pragma once
// The simulator program: arguments in, one JSON line and an exit code out.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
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

// `args` are the arguments after the program name.
int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sim
