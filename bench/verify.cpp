// Verifying reported matches: one entry at a time on one core (the figure a capacity plan starts from),
// and a ledger of the shipped levels with 1, 2, 4 and 8 worker processes side by side, to see how close
// the workers come to linear.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/MatchSession.h"
#include "orbchain-verify/EntryCheck.h"
#include "orbchain-verify/Workers.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/Ledger.h"
#include "tests/support/TempFolder.h"

namespace {

// Matches on levels 1-15, both bots, boosters 0-4, reported into one ledger beside their records: made once.
class HonestLedger {
 public:
  static const HonestLedger& Get() {
    static HonestLedger ledger;
    return ledger;
  }
  std::filesystem::path path() const { return folder_ / "ledger.jsonl"; }
  const std::vector<eng::LedgerEntry>& entries() const { return entries_; }

 private:
  HonestLedger() {
    eng::LogCapture quiet;
    for (int n = 0; n < 60; ++n) {
      eng::MemoryStore store;
      host::MatchSettings settings;
      std::string level = std::to_string(n % 15 + 1);
      settings.gameParams = {{"minLevel", level}, {"maxLevel", level}, {"boosters", std::to_string(n % 5)}};
      settings.seed = static_cast<std::uint64_t>(1000 + n);
      settings.bot = n % 2 ? host::BotKind::Random : host::BotKind::Greedy;
      settings.store = &store;
      settings.ledger = path();
      host::PlayMatch(settings);
    }
    entries_ = eng::ReadLedger(path(), eng::kWholeLedger).entries;
  }
  eng::testing::TempFolder folder_;
  std::vector<eng::LedgerEntry> entries_;
};

void BM_VerifyOneEntry(benchmark::State& state) {
  const HonestLedger& ledger = HonestLedger::Get();
  eng::LogCapture quiet;
  std::size_t next = 0;
  benchmark::IterationCount verified = 0;
  for (auto _ : state) {
    verify::EntryCheck check = verify::CheckEntry(ledger.path(), ledger.entries()[next++ % ledger.entries().size()]);
    verified += check.status == verify::Status::Verified;
  }
  if (verified != state.iterations()) state.SkipWithError("an honest match was not verified");
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(verified), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyOneEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole ledger, four times over, in `jobs` processes.
void BM_VerifyLedgerWithWorkers(benchmark::State& state) {
  const HonestLedger& ledger = HonestLedger::Get();
  eng::LogCapture quiet;
  std::vector<verify::Task> tasks;
  for (int copy = 0; copy < 4; ++copy)
    for (const eng::LedgerEntry& entry : ledger.entries()) tasks.push_back({ledger.path(), &entry});
  std::size_t verified = 0;
  for (auto _ : state)
    for (const verify::EntryCheck& check : verify::RunChecks(tasks, static_cast<std::size_t>(state.range(0))))
      verified += check.status == verify::Status::Verified;
  if (verified != tasks.size() * static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("an honest match was not verified");
  state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(verified), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyLedgerWithWorkers)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
