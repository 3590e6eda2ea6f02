/*
 * Runs one match at a time for the game and records its score. A match lives in `match_` from
 * StartMatch until a report, a relaunch or Exit clears it, and while it is set RandomValue draws
 * from the match's own seeded generator. A reported result goes straight to the ledger, or into
 * `waiting_` until CompleteReport writes it. StartMatch and LaunchPlatform first abandon a running
 * match and flush a waiting line, so results are never mixed.
 */
#include "platform/tournament/LocalPlatform.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/engine/Log.h"

namespace eng {
namespace {
std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

std::string LocalMatchId(std::uint64_t seed) {
  // Sixteen digits and the terminator; the zero padding keeps ids equally long, so seed 255 ends
  // in fourteen zeros and "ff".
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(seed));
  return std::string("local-") + hex;
}

LocalPlatform::LocalPlatform(LocalPlatformSettings settings)
    : settings_(std::move(settings)), ordinaryRandom_(FreshSeed()) {}

LocalPlatform::~LocalPlatform() { CompleteReport(std::nullopt); }

void LocalPlatform::CompleteReport(std::optional<MatchEvidence> evidence) {
  if (!waiting_) return;
  MatchResult result = std::move(*waiting_);
  // Moving out of an optional leaves it engaged, so without this reset a second call would write
  // another line.
  waiting_.reset();
  WriteLedger(result, std::move(evidence));
}

void LocalPlatform::LaunchPlatform(std::unique_ptr<MatchDelegate> matchDelegate) {
  if (!matchDelegate) {
    Log::Error("tournament: LaunchPlatform was given no match delegate; ignored");
    return;
  }
  // Both calls come before the delegate is replaced; a null delegate returned earlier and leaves a
  // running match untouched.
  AbandonMatch("the platform was launched again");
  CompleteReport(std::nullopt);
  delegate_ = std::move(matchDelegate);
}

MatchInfo LocalPlatform::StartMatch(std::map<std::string, std::string> gameParams, std::uint64_t seed,
                                    std::string matchId) {
  if (!delegate_) throw TournamentError("tournament: cannot start a match before LaunchPlatform gives a delegate");
  AbandonMatch("a new match started");
  CompleteReport(std::nullopt);
  match_ = MatchInfo{matchId.empty() ? LocalMatchId(seed) : std::move(matchId), seed, std::move(gameParams)};
  // Generator and counter restart before OnMatchBegins, so values the delegate draws inside that
  // call already count as the match's first.
  matchRandom_ = SplitMix64(seed);
  draws_ = 0;
  // A copy, because the delegate may report a score during the call and so clear `match_`.
  MatchInfo info = *match_;
  Log::Info("tournament: match " + info.matchId + " begins, seed " + std::to_string(seed));
  // The delegate may relaunch the platform from inside the call; this copy keeps it alive until it returns.
  std::shared_ptr<MatchDelegate> matchDelegate = delegate_;
  matchDelegate->OnMatchBegins(info);
  return info;
}

float LocalPlatform::RandomValue() {
  if (!match_) return ordinaryRandom_.NextUnit();
  ++draws_;
  return matchRandom_.NextUnit();
}

void LocalPlatform::ReportMatchScore(std::int32_t score) {
  if (!match_) {
    std::string last = lastResult_ ? " (match " + lastResult_->match.matchId + " has already ended)" : "";
    Log::Warning("tournament: score " + std::to_string(score) + " reported with no match running" + last +
                 "; not recorded");
    return;
  }
  MatchResult result{std::move(*match_), score, draws_};
  // From here RandomValue uses the ordinary generator and a second report is refused; `draws_`
  // keeps its count.
  match_.reset();
  Log::Info("tournament: match " + result.match.matchId + " scored " + std::to_string(score));
  // `waiting_` is empty here, since StartMatch flushed any earlier line. The result is copied
  // because `lastResult_` takes it below.
  if (settings_.writeLedger && settings_.awaitEvidence)
    waiting_ = result;
  else if (settings_.writeLedger)
    WriteLedger(result);
  lastResult_ = std::move(result);
  ++reports_;
}

void LocalPlatform::Exit() {
  if (!delegate_) {
    Log::Warning("tournament: exit while the platform is not launched; ignored");
    return;
  }
  AbandonMatch("the platform closed");
  // The move empties `delegate_`, so IsLaunched is already false during OnPlatformExit; the local
  // releases its hold on return. A waiting line stays waiting.
  std::shared_ptr<MatchDelegate> matchDelegate = std::move(delegate_);
  matchDelegate->OnPlatformExit();
}

void LocalPlatform::AbandonMatch(const char* reason) {
  if (!match_) return;
  Log::Warning("tournament: match " + match_->matchId + " abandoned without a score: " + reason);
  match_.reset();
}

void LocalPlatform::WriteLedger(const MatchResult& result, std::optional<MatchEvidence> evidence) {
  try {
    // The time is that of writing, which for a waiting line is later than the report.
    LedgerEntry entry{result.match, result.score, FormatUtcTime(std::chrono::system_clock::now())};
    entry.evidence = std::move(evidence);
    AppendToLedger(settings_.ledgerPath, entry);
    ledgerFailure_.reset();
  } catch (const LedgerError& error) {
    Log::Error(std::string("tournament: score not recorded: ") + error.what());
    ledgerFailure_ = error.what();
  }
}

}  // namespace eng
