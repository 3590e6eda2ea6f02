#pragma once
// A recorded match: everything a replay needs to play it again to the same result. A versioned text
// file, one field per line, then the inputs by frame, then "end":
//
//   orbchain-sim record 3
//   program orbchain-sim 2.0
//   minLevel 1
//   maxLevel 1
//   boosters 4
//   seed 42
//   matchId local-000000000000002a
//   shuffleSeed 12531060328811376262
//   maxSeconds 3600
//   frames 1774
//   inputs 2
//   31 down 0.25 1.5
//   32 up 0.25 1.5
//   checkpoints 29
//   60 5f0c3a2e9b1d4477
//   ...
//   result {"level":1,"seed":42,...}
//   end
//
// An input line is the match frame that sees it, then down, move or up with the world-space pointer,
// or back (the back key). A checkpoint is the state checksum after every 60th frame, and the result is
// the report's JSON line the match ended with: a replay that strays is caught at the first mark it
// passes differently, and one that ends elsewhere by the field that differs. Format 4 added both; a
// format 3 record holds neither and replays without the comparison.
//
// "frames" is where the match ended: its report, its time limit, or a window closed mid-way; the replay
// stops there. Format 3 added it; a format 2 record, the same without it, is still read and plays to its
// time limit. The number went up so that a program that reads only format 2 says so of a format 3 record
// instead of stumbling on the new line. Format 2 draws each consumer's chance from its own stream seeded at
// match start; a format 1 record was made when every draw came from the one shared sequence in play order,
// and would replay to another match, so it is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/InputEvent.h"

namespace host {

inline constexpr int kRecordFormat = 4;
// A checkpoint every this many frames.
inline constexpr std::uint64_t kCheckpointFrames = 60;
// The longest limit a match may be given, in a record or on a command line, in simulated seconds.
inline constexpr double kLongestMatchSeconds = 3600;
// How every record begins, before its format number.
inline constexpr std::string_view kRecordHeader = "orbchain-sim record ";

struct Checkpoint {
  std::uint64_t frame = 0;
  std::uint64_t checksum = 0;  // the state checksum after that frame

  friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
};

struct MatchRecord {
  std::string program{kProgramVersion};
  std::int32_t minLevel = 1, maxLevel = 1, boosters = 4;
  std::uint64_t seed = 0;               // the shared source's seed
  std::string matchId;                  // the platform's id of the match
  std::uint64_t shuffleSeed = 0;        // the random-wave shuffle's seed
  double maxSeconds = 0;                // the limit the match ran under
  std::optional<std::uint64_t> frames;  // the frames it played; none in a format 2 record
  std::vector<InputEvent> inputs;
  std::vector<Checkpoint> checkpoints;  // none before format 4
  std::optional<std::string> result;    // the report's JSON line; none before format 4

  friend bool operator==(const MatchRecord&, const MatchRecord&) = default;
};

// A record that cannot be written or read: names the file, the line (0 for the whole file) and the fault.
class RecordError : public std::runtime_error {
 public:
  RecordError(const std::filesystem::path& file, std::size_t line, const std::string& fault);
};

// Format 4; format 3 for a record without a result, format 2 for one without frames either.
std::string FormatRecord(const MatchRecord& record);
// `source` names the text in errors.
MatchRecord ParseRecord(std::string_view text, const std::filesystem::path& source);

// Refuses a path where a record may not be written (see host/OutputFile.h): one of `keepOff`, a link,
// something that is not a regular file, or a file that is not a record. Throws RecordError.
void CheckRecordPath(const std::filesystem::path& file, const std::vector<std::filesystem::path>& keepOff = {});
// Replaces the file whole, or leaves it as it was. Throws RecordError.
void WriteRecord(const std::filesystem::path& file, const MatchRecord& record,
                 const std::vector<std::filesystem::path>& keepOff = {});
// Reads a regular file only (never a device or a pipe), holding no more than its size allows.
MatchRecord ReadRecord(const std::filesystem::path& file);

}  // namespace host
