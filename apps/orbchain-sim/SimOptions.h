#pragma once
// The simulator's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/bots/Bots.h"

namespace sim {

using host::BotFromName;
using host::BotKind;

struct SimOptions {
  // Handed to the platform as its game parameters, as given: the game reads them.
  std::string minLevel = "1", maxLevel = "1", boosters = "4";
  std::optional<std::uint64_t> seed;  // required unless replaying
  BotKind bot = BotKind::Greedy;
  std::optional<std::filesystem::path> record, replay, store, ledger;
  std::optional<double> maxSeconds;
  bool checkInvariants = false;
  bool events = false;  // a line per explosion group and compliment before the JSON line
  bool spawns = false;  // a line per ball entering a path, cannon refill and stream draw
  bool help = false;
};

// A command line the simulator does not take; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
SimOptions ParseArguments(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace sim
