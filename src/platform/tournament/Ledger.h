#pragma once
// The local platform's record of reported scores: one JSON object per line, appended, never rewritten.
// The ledger is a regular file at its own path: a symbolic link, a folder, a FIFO or a device there is
// refused, never written through or read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tournament/TournamentPlatform.h"

namespace eng {

struct LedgerEntry {
  MatchInfo match;
  std::int32_t score = 0;
  std::string time;  // UTC, ISO-8601, e.g. "2026-12-29T23:03:09Z"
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

// Appends one line, creating missing folders (0700) and the file (exactly 0600). Throws LedgerError.
void AppendToLedger(const std::filesystem::path& path, const LedgerEntry& entry);

// The well-formed lines among the last `lastLines` lines that are not blank, in file order; malformed ones
// are skipped and listed. Reads backwards from the end in blocks, so only that tail is read. A missing
// file is an empty ledger. Throws LedgerError when the file exists but is not a regular file or cannot
// be read.
LedgerContents ReadLedger(const std::filesystem::path& path, std::size_t lastLines = kLedgerReadLines);

std::string FormatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace eng
