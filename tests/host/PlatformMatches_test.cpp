// Matches started one after another on a platform in a world that lives on, as the whole game in a window
// plays them: each must be the match a fresh process plays for its level, seed and inputs, and leave the
// evidence that shows it.
#include "host/PlatformMatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/Ledger.h"
#include "platform/tournament/LocalPlatform.h"
#include "tests/support/PlatformWorld.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

// The frame of the first checkpoint two records disagree at, or 0.
std::uint64_t FirstApart(const MatchRecord& a, const MatchRecord& b) {
  for (std::size_t i = 0; i < std::min(a.checkpoints.size(), b.checkpoints.size()); ++i)
    if (a.checkpoints[i] != b.checkpoints[i]) return a.checkpoints[i].frame;
  return 0;
}

struct Played {
  int level;
  std::uint64_t seed;
};

MatchSettings Fresh(eng::KeyValueStore& store, const Played& match) {
  MatchSettings settings;
  settings.gameParams = {
      {"minLevel", std::to_string(match.level)}, {"maxLevel", std::to_string(match.level)}, {"boosters", "4"}};
  settings.seed = match.seed;
  settings.bot = BotKind::Greedy;
  settings.store = &store;
  return settings;
}

// Matches one after another in one world, as the whole game in a window plays them, each with its result.
class OneWorld {
 public:
  explicit OneWorld(const std::filesystem::path& ledger)
      : world_({.ledgerPath = ledger, .writeLedger = true, .awaitEvidence = true}) {}

  MatchRun Play(const Played& match) {
    eng::MemoryStore settingsStore;
    world_.Play(Fresh(settingsStore, match).gameParams, match.seed, [this](std::uint64_t) { world_.Step(); });
    return world_.matches().last().value();
  }

 private:
  support::PlatformWorld world_;
};

TEST(PlatformMatches, EachMatchInOneWorldIsTheMatchAFreshProcessPlaysAndItsLineCarriesItsRecord) {
  eng::LogCapture quiet;
  eng::testing::TempFolder folder;
  std::filesystem::path ledger = folder / "ledger.jsonl";
  // The same match again after another: nothing of those before it may show in its checksum.
  const std::vector<Played> played = {{3, 11}, {1, 4}, {3, 11}};
  std::vector<MatchRun> runs;
  {
    OneWorld world(ledger);
    for (const Played& match : played) runs.push_back(world.Play(match));
  }
  for (std::size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE("match " + std::to_string(i + 1));
    eng::MemoryStore store;
    MatchRun fresh = PlayMatch(Fresh(store, played[i]));
    ASSERT_NE(runs[i].report.outcome, "unfinished") << "a match that ends unreported shows nothing of the report";
    EXPECT_EQ(FormatReport(runs[i].report), FormatReport(fresh.report));
    // The game's clock read from far along the process rounds otherwise, some hundred frames in.
    EXPECT_EQ(FirstApart(runs[i].record, fresh.record), 0u) << "the first checkpoint the two disagree at";
    EXPECT_EQ(runs[i].record, fresh.record);
  }

  eng::LedgerContents contents = eng::ReadLedger(ledger);
  ASSERT_EQ(contents.entries.size(), played.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    const eng::LedgerEntry& entry = contents.entries[i];
    ASSERT_TRUE(entry.evidence) << "line " << i + 1 << " names no record";
    EXPECT_EQ(ReadRecord(ledger.parent_path() / entry.evidence->recordFile), runs[i].record);
    EXPECT_EQ(entry.evidence->frames, runs[i].report.frames);
  }
}

}  // namespace
}  // namespace host
