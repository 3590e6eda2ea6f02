#pragma once
// Holds a replay to the record it played: the result line the record ended with and its checkpoints.
#include <cstdint>
#include <optional>
#include <string>

#include "host/MatchRecord.h"
#include "host/MatchReport.h"

namespace host {

struct ReplayDifference {
  // The first field of the result line that differs, with the replay's value and the record's.
  std::optional<std::string> field, replayed, recorded;
  // The first checkpoint frame whose checksum differs, or that only one of them reached.
  std::optional<std::uint64_t> checkpoint;

  // "score 94614 replayed against 994614 recorded; checksum at frame 1200 differs".
  std::string Describe() const;
};

// Nothing when the replay agrees with everything the record holds; a record without a result (before
// format 4) holds nothing to compare.
std::optional<ReplayDifference> CompareReplay(const MatchRecord& recorded, const MatchRun& replay);

}  // namespace host
