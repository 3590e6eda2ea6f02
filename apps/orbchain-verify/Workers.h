#pragma once
// Runs entry checks in worker processes: the game's state is process-wide, so one match at a time per
// process, and as many processes as asked. Results come back in the order of the tasks.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "orbchain-verify/EntryCheck.h"

namespace verify {

struct Task {
  std::filesystem::path ledger;
  const eng::LedgerEntry* entry = nullptr;
};

// `jobs` 1 checks in this process. A worker that dies leaves its unfinished tasks unverifiable, saying how.
std::vector<EntryCheck> RunChecks(const std::vector<Task>& tasks, std::size_t jobs);

// One check as a line of JSON between a worker and its parent, and back.
std::string CheckToJson(const EntryCheck& check);
EntryCheck CheckFromJson(const std::string& text);

}  // namespace verify
