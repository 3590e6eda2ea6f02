#pragma once
// What a match came to: the report and its one JSON line, the record a replay needs, and what stopped it.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Invariants.h"
#include "host/MatchRecord.h"

namespace host {

struct MatchReport {
  int level = 0;
  std::uint64_t seed = 0;
  std::string outcome;  // "won", "lost" or "unfinished"
  int score = 0;
  int stars = 0;
  std::uint64_t frames = 0;  // up to the score report
  double seconds = 0;        // game time up to the score report
  int shots = 0;
  int fallen = 0;
  int groups = 0;
  int longestReaction = 0;        // explosion groups set off by one shot
  std::vector<int> boostersUsed;  // the booster ids spent, in order
  std::uint64_t checksum = 0;
};

// `value` with `decimals` decimals, alike on every machine.
std::string Fixed(double value, int decimals);

// The one JSON line, fields in a fixed order, numbers in a fixed format.
std::string FormatReport(const MatchReport& report);

struct MatchRun {
  MatchReport report;
  MatchRecord record;       // what a replay of this match needs; a replay's holds no inputs (they are its record's)
  std::uint64_t draws = 0;  // values the match drew from the platform's shared sequence
  std::optional<Brivel::ChainViolation> violation;
  std::optional<std::string> ledgerFailure;
  std::optional<std::string> storeFailure;  // the match's changes to the store may not be saved
};

// Prints the match's line and writes its record when a file is given (never over one of `keepOff`, the
// program's store and ledger); a record, ledger or store that could not be written is said on `err` after
// `prefix`. False when one could not.
bool ReportRun(const MatchRun& run, const std::optional<std::filesystem::path>& record, std::ostream& out,
               std::ostream& err, std::string_view prefix, const std::vector<std::filesystem::path>& keepOff = {});

}  // namespace host
