#pragma once
// A recorded match: everything a replay needs to play it again to the same result. A versioned text
// file, one field per line, then the inputs by frame, then "end":
//
//   orbchain-sim record 2
//   program orbchain-sim 2.0
//   minLevel 1
//   maxLevel 1
//   boosters 4
//   seed 42
//   matchId local-000000000000002a
//   shuffleSeed 12531060328811376262
//   maxSeconds 3600
//   inputs 2
//   31 down 0.25 1.5
//   32 up 0.25 1.5
//   end
//
// An input line is the match frame that sees it, then down, move or up with the world-space pointer,
// or back (the back key).
//
// Format 2 draws each consumer's chance from its own stream seeded at match start; a format 1 record
// was made when every draw came from the one shared sequence in play order, and would replay to
// another match, so it is refused.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/InputEvent.h"

namespace host {

inline constexpr int kRecordFormat = 2;

struct MatchRecord {
  std::string program{kProgramVersion};
  std::int32_t minLevel = 1, maxLevel = 1, boosters = 4;
  std::uint64_t seed = 0;         // the shared source's seed
  std::string matchId;            // the platform's id of the match
  std::uint64_t shuffleSeed = 0;  // the random-wave shuffle's seed
  double maxSeconds = 0;          // the limit the match ran under
  std::vector<InputEvent> inputs;

  friend bool operator==(const MatchRecord&, const MatchRecord&) = default;
};

// A record that cannot be written or read: names the file, the line (0 for the whole file) and the fault.
class RecordError : public std::runtime_error {
 public:
  RecordError(const std::filesystem::path& file, std::size_t line, const std::string& fault);
};

std::string FormatRecord(const MatchRecord& record);
// `source` names the text in errors.
MatchRecord ParseRecord(std::string_view text, const std::filesystem::path& source);

void WriteRecord(const std::filesystem::path& file, const MatchRecord& record);
MatchRecord ReadRecord(const std::filesystem::path& file);

}  // namespace host
