#pragma once
// Stands in for the hosting tournament platform: starts matches with chosen parameters and a seed, serves
// the match's shared sequence and keeps a ledger of the reported scores.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/tournament/Ledger.h"
#include "platform/tournament/SplitMix64.h"
#include "platform/tournament/TournamentPlatform.h"

namespace eng {

struct LocalPlatformSettings {
  std::filesystem::path ledgerPath = DefaultLedgerPath();
  bool writeLedger = true;
  // A reported score's line waits for CompleteReport, which gives what a re-simulation needs: the program
  // knows the record and the final checksum only once the frame of the report has ended.
  bool awaitEvidence = false;
};

// A request the platform cannot carry out, such as starting a match before it is launched.
class TournamentError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct MatchResult {
  MatchInfo match;
  std::int32_t score = 0;
  std::uint64_t draws = 0;  // shared values drawn during the match
};

class LocalPlatform final : public TournamentPlatform {
 public:
  explicit LocalPlatform(LocalPlatformSettings settings = {});
  // A line still waiting for its evidence is written without it: a score is never lost.
  ~LocalPlatform() override;
  LocalPlatform(const LocalPlatform&) = delete;
  LocalPlatform& operator=(const LocalPlatform&) = delete;

  // Keeps the delegate until Exit or the next launch; a match still running is abandoned.
  void LaunchPlatform(std::unique_ptr<MatchDelegate> matchDelegate) override;
  // Ends the match and writes its ledger line. Outside a match, or a second time, it is logged and ignored.
  void ReportMatchScore(std::int32_t score) override;
  float RandomValue() override;

  // Starts a match at once and calls OnMatchBegins before returning. An empty id becomes
  // LocalMatchId(seed). Throws TournamentError when the platform is not launched.
  MatchInfo StartMatch(std::map<std::string, std::string> gameParams, std::uint64_t seed, std::string matchId = {});
  // Closes the platform's screens: OnPlatformExit, then the delegate is released.
  void Exit();
  // Writes the line of the score reported last, when it waits (awaitEvidence), with the evidence given.
  void CompleteReport(std::optional<MatchEvidence> evidence);
  bool ReportWaiting() const { return waiting_.has_value(); }
  const LocalPlatformSettings& settings() const { return settings_; }

  bool IsLaunched() const { return delegate_ != nullptr; }
  const std::optional<MatchInfo>& CurrentMatch() const { return match_; }
  // Draws of the current match, or of the last one when none is running.
  std::uint64_t MatchDraws() const { return draws_; }
  const std::optional<MatchResult>& LastResult() const { return lastResult_; }
  // Scores reported so far: a match that ends without raising it was left.
  std::uint64_t Reports() const { return reports_; }
  // Why the last ledger write failed; cleared by the next successful one.
  const std::optional<std::string>& LedgerFailure() const { return ledgerFailure_; }

 private:
  void AbandonMatch(const char* reason);
  void WriteLedger(const MatchResult& result, std::optional<MatchEvidence> evidence = std::nullopt);

  LocalPlatformSettings settings_;
  std::shared_ptr<MatchDelegate> delegate_;
  std::optional<MatchInfo> match_;
  SplitMix64 matchRandom_{0};
  SplitMix64 ordinaryRandom_;
  std::uint64_t draws_ = 0;
  std::optional<MatchResult> lastResult_;
  std::uint64_t reports_ = 0;
  std::optional<MatchResult> waiting_;  // reported, its line not yet written
  std::optional<std::string> ledgerFailure_;
};

// "local-" and the seed in 16 lower-case hex digits: the same seed always names the same match.
std::string LocalMatchId(std::uint64_t seed);

}  // namespace eng
