#pragma once
// The local platform's record of reported scores: one JSON object per line, appended, never rewritten.
// The ledger is a regular file at its own path: a symbolic link, a folder, a FIFO or a device there is
// refused, never written through or read.
//
// A line carries what a re-simulation of its match needs (the record beside the ledger, its digest, the
// final checksum, frames, shared draws and program version) and its place in a hash chain: its number,
// the previous line's hash and a SHA-256 over that and its own fields, so that a line edited, deleted
// or moved is found. The chain has no key: it shows where a ledger was changed, and a server that keeps
// the last hash it saw also finds one rewritten from some line on. Lines of older programs lack both
// and are still read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tournament/TournamentPlatform.h"

namespace eng {

// What a re-simulation of the match needs, given by the program that played it with the score.
struct MatchEvidence {
  std::string recordFile;    // the match's record, relative to the ledger's folder
  std::string recordSha256;  // of the record's bytes, 64 lower-case hex digits
  std::string checksum;      // the final state checksum, 16 lower-case hex digits
  std::uint64_t frames = 0;
  std::uint64_t draws = 0;  // values the match drew from its shared sequence
  std::string program;      // the version that played it

  friend bool operator==(const MatchEvidence&, const MatchEvidence&) = default;
};

// A line's place in the ledger's hash chain.
struct LedgerLink {
  std::uint64_t number = 0;  // 1 for the first line of a chain, one more for each after it
  std::string previous;      // the hash of the line before, empty for the first
  std::string hash;          // SHA-256 over `previous` and the line's fields, hex
  bool intact = false;       // the hash holds over the fields as read
};

struct LedgerEntry {
  MatchInfo match;
  std::int32_t score = 0;
  std::string time;                       // UTC, ISO-8601, e.g. "2026-12-29T23:03:09Z"
  std::optional<MatchEvidence> evidence;  // none on lines of older programs
  std::optional<LedgerLink> link;         // as read; AppendToLedger makes it
  std::size_t line = 0;                   // as read: numbered as LedgerProblem::line
};

// A ledger that cannot be written or read; the message names the file and the cause.
class LedgerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LedgerProblem {
  std::size_t line = 0;  // 1-based; counted from the end (1: the last line) when the contents are partial
  std::string message;   // names the file, the line and what is wrong with it
};

struct LedgerContents {
  std::vector<LedgerEntry> entries;
  std::vector<LedgerProblem> problems;  // lines that were skipped
  bool partial = false;                 // the file holds lines before those read
};

// How much of a ledger ReadLedger reads: the lines it keeps by default, and the longest line it holds
// (a longer one is skipped as a problem without being held), so a ledger of any size costs bounded
// memory and time.
inline constexpr std::size_t kLedgerReadLines = 1000;
inline constexpr std::size_t kMaxLedgerLineBytes = std::size_t{16} * 1024;

// <user data folder>/ledger.jsonl, or empty when no user data folder is known.
std::filesystem::path DefaultLedgerPath();

// Appends one line linked to the last one, creating missing folders (0700) and the file (exactly 0600).
// Holds the file locked while it reads the last line and appends, so two programs sharing a ledger keep
// one chain. Throws LedgerError.
void AppendToLedger(const std::filesystem::path& path, const LedgerEntry& entry);

// The well-formed lines among the last `lastLines` lines that are not blank, in file order; malformed ones
// are skipped and listed. Reads backwards from the end in blocks, so only that tail is read. A missing
// file is an empty ledger. Throws LedgerError when the file exists but is not a regular file or cannot
// be read.
LedgerContents ReadLedger(const std::filesystem::path& path, std::size_t lastLines = kLedgerReadLines);
// Every line, for a reader that checks the whole chain.
inline constexpr std::size_t kWholeLedger = static_cast<std::size_t>(-1);

std::string FormatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace eng
