#pragma once
// One ledger line held to its match: the record it names is read, checked against its digest and its
// seeds, replayed, and the replay compared with the line and with the record's own checkpoints.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/tournament/Ledger.h"

namespace verify {

enum class Status { Verified, Mismatch, Unverifiable };
std::string_view StatusName(Status status);

struct Replayed {
  std::int32_t score = 0;
  std::string checksum;
  std::uint64_t frames = 0;
  std::uint64_t draws = 0;
};

struct EntryCheck {
  Status status = Status::Verified;
  std::vector<std::string> reasons;  // why not verified: "score 994614 in the ledger, 94614 replayed" ...
  std::optional<Replayed> replayed;
  std::optional<std::uint64_t> firstDifferentMark;  // the first 60-frame checkpoint the replay passed otherwise
};

// Replays in this process: the game's process-wide state is installed and undone around the match.
EntryCheck CheckEntry(const std::filesystem::path& ledger, const eng::LedgerEntry& entry);

}  // namespace verify
