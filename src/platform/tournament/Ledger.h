#pragma once
// The local platform's record of reported scores: one JSON object per line, appended, never rewritten.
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
  std::size_t line = 0;  // 1-based
  std::string message;   // names the file, the line and what is wrong with it
};

struct LedgerContents {
  std::vector<LedgerEntry> entries;
  std::vector<LedgerProblem> problems;  // lines that were skipped
};

// <user data folder>/ledger.jsonl, or empty when no user data folder is known.
std::filesystem::path DefaultLedgerPath();

// Appends one line, creating missing folders (0700) and the file (0600). Throws LedgerError.
void AppendToLedger(const std::filesystem::path& path, const LedgerEntry& entry);

// Every well-formed line; malformed ones are skipped and listed. A missing file is an empty ledger.
// Throws LedgerError when the file exists but cannot be read.
LedgerContents ReadLedger(const std::filesystem::path& path);

std::string FormatUtcTime(std::chrono::system_clock::time_point time);

}  // namespace eng
