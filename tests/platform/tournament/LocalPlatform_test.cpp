/*
 * Runs local matches through launch, start, draws, score and exit, and checks what each step
 * leaves behind. Starting a match calls the delegate before it returns, and the delegate draws a
 * level from the same platform, so that draw takes the match's first value. Results are read from
 * three places: the recorded events, the platform's own state and the ledger file. The fixture
 * shares one folder, platform, event list and log capture, while a test that needs other settings
 * builds its own platform on the same folder.
 */
#include "platform/tournament/LocalPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/TempFolder.h"

namespace {
using eng::LocalPlatform;
using eng::MatchInfo;

const std::map<std::string, std::string> kParams = {{"minLevel", "3"}, {"maxLevel", "7"}, {"boosters", "2"}};

// Plays the game's side: on match begins it draws the level, as the game's first draw does.
class RecordingDelegate final : public eng::MatchDelegate {
 public:
  // Both arguments are kept as references, so the platform and the event list must outlive every
  // call made to this delegate.
  RecordingDelegate(LocalPlatform& platform, std::vector<std::string>& events) : platform_(platform), events_(events) {}
  void OnMatchBegins(const MatchInfo& match) override {
    events_.push_back("begins " + match.matchId + " levels " + match.gameParams.at("minLevel") + "-" +
                      match.gameParams.at("maxLevel"));
    // One range draw takes one value, so each match played with this delegate has used its first
    // value by the time StartMatch returns.
    events_.push_back("level " + std::to_string(platform_.RandomRange(3, 7)));
  }
  void OnPlatformExit() override { events_.push_back("exit"); }

 private:
  LocalPlatform& platform_;
  std::vector<std::string>& events_;
};

class LocalPlatformTest : public ::testing::Test {
 protected:
  // The path is only named here. Several tests take the missing file as proof that nothing was
  // recorded.
  std::filesystem::path LedgerPath() const { return folder.Path() / "ledger.jsonl"; }
  void Launch() { platform.LaunchPlatform(std::make_unique<RecordingDelegate>(platform, events)); }
  std::vector<float> Draw(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(platform.RandomValue());
    return values;
  }

  // Must stay declared before platform: members are initialized in declaration order, and
  // platform's initializer calls LedgerPath(), which reads folder.
  eng::testing::TempFolder folder;
  LocalPlatform platform{{LedgerPath(), true}};
  std::vector<std::string> events;
  eng::LogCapture log;
};

TEST_F(LocalPlatformTest, RunsAMatchFromLaunchToScore) {
  Launch();
  EXPECT_TRUE(events.empty()) << "launching alone starts no match";
  MatchInfo info = platform.StartMatch(kParams, 42, "m-1");
  // An assertion that stops the test, because the next line indexes events. Two entries already
  // exist here, which shows that OnMatchBegins ran inside StartMatch.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "begins m-1 levels 3-7");
  EXPECT_EQ(info.matchId, "m-1");
  EXPECT_EQ(info.gameParams, kParams);
  ASSERT_TRUE(platform.CurrentMatch());
  Draw(3);
  EXPECT_EQ(platform.MatchDraws(), 4u) << "the level draw inside OnMatchBegins counts as the first";
  platform.ReportMatchScore(1234);

  EXPECT_FALSE(platform.CurrentMatch());
  ASSERT_TRUE(platform.LastResult());
  EXPECT_EQ(platform.LastResult()->score, 1234);
  EXPECT_EQ(platform.LastResult()->draws, 4u);
  EXPECT_EQ(platform.LastResult()->match.matchId, "m-1");
  Draw(2);
  EXPECT_EQ(platform.MatchDraws(), 4u) << "draws after the match are not the match's";
  EXPECT_EQ(eng::ReadLedger(LedgerPath()).entries.size(), 1u);
}

// Each match is started with a RecordingDelegate, so the level draw takes the first value and
// Draw(64) collects the second to the sixty-fifth. The comparisons hold because that offset is the
// same in every match.
TEST_F(LocalPlatformTest, MatchSequenceComesFromTheSeedAlone) {
  Launch();
  platform.StartMatch(kParams, 42);
  std::vector<float> first = Draw(64);
  platform.ReportMatchScore(1);
  // Five draws between the matches: if they moved the match generator on, the second sequence for
  // seed 42 would differ from the first.
  Draw(5);
  platform.StartMatch(kParams, 42);
  std::vector<float> again = Draw(64);
  platform.StartMatch(kParams, 43);
  std::vector<float> other = Draw(64);

  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  LocalPlatform elsewhere{{LedgerPath(), false}};
  elsewhere.LaunchPlatform(std::make_unique<RecordingDelegate>(elsewhere, events));
  elsewhere.StartMatch(kParams, 42);
  // This is the second value of the match, after the delegate's level draw, and so it lines up
  // with first[0].
  EXPECT_EQ(elsewhere.RandomValue(), first[0]) << "another platform with the same seed draws the same";
}

TEST(SplitMix64, MatchesTheReferenceSequence) {
  // Every machine must draw these: a change here splits the players of one match.
  eng::SplitMix64 random(0);
  EXPECT_EQ(random.Next(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(random.Next(), 0x6e789e6aa1b965f4ULL);
  eng::SplitMix64 unit(0);
  // A unit value is the top 24 bits of one output divided by 2^24. Here 0xe220a8 is 14819496,
  // which gives about 0.8833. A float holds 24 significant bits, so the division is exact and the
  // equality can be strict.
  EXPECT_EQ(unit.NextUnit(), static_cast<float>(0xe220a8) / 16777216.0f);
}

TEST_F(LocalPlatformTest, OutsideAMatchValuesAreUniformInUnitRange) {
  // The starting values are the wrong way round on purpose, so that the first draw replaces both
  // of them.
  float lowest = 1, highest = 0;
  for (float v : Draw(10000)) {
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // With uniform values, the chance that 10000 draws all miss the lowest hundredth is 0.99^10000,
  // about 2 in 10^44, so a failure here means a broken spread and not bad luck.
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
  EXPECT_EQ(platform.MatchDraws(), 0u);
}

TEST_F(LocalPlatformTest, MatchIdIsGeneratedFromTheSeedWhenNotGiven) {
  Launch();
  // The id is the seed in hexadecimal, padded with zeros to sixteen digits: 42 is 0x2a. The next
  // check fills all sixteen digits, so a seed cut to 32 bits would show.
  EXPECT_EQ(platform.StartMatch(kParams, 42).matchId, "local-000000000000002a");
  EXPECT_EQ(eng::LocalMatchId(0xfedcba9876543210ULL), "local-fedcba9876543210");
}

TEST_F(LocalPlatformTest, StartingBeforeLaunchOrAfterExitIsAnError) {
  EXPECT_THROW(platform.StartMatch(kParams, 1), eng::TournamentError);
  Launch();
  platform.Exit();
  // Exit tells the delegate once, and the platform then refuses matches just as it did before its
  // first launch.
  EXPECT_EQ(events, std::vector<std::string>{"exit"});
  EXPECT_FALSE(platform.IsLaunched());
  EXPECT_THROW(platform.StartMatch(kParams, 1), eng::TournamentError);
}

TEST_F(LocalPlatformTest, ScoreOutsideAMatchIsLoggedAndNotRecorded) {
  platform.ReportMatchScore(10);
  EXPECT_TRUE(log.Contains("score 10 reported with no match running"));
  EXPECT_FALSE(platform.LastResult());
  EXPECT_FALSE(std::filesystem::exists(LedgerPath()));
}

TEST_F(LocalPlatformTest, SecondScoreForAMatchIsIgnored) {
  Launch();
  platform.StartMatch(kParams, 5, "m-5");
  platform.ReportMatchScore(500);
  // The first score stands. The log names the ended match here, unlike the message for a score
  // reported before any match was started.
  platform.ReportMatchScore(900);
  EXPECT_TRUE(log.Contains("match m-5 has already ended"));
  EXPECT_EQ(platform.LastResult()->score, 500);
  auto ledger = eng::ReadLedger(LedgerPath());
  ASSERT_EQ(ledger.entries.size(), 1u);
  EXPECT_EQ(ledger.entries[0].score, 500);
}

// An abandoned match leaves a log line but no ledger entry, whether the next StartMatch or Exit
// ends it.
TEST_F(LocalPlatformTest, UnreportedMatchIsAbandonedByTheNextOrByExit) {
  Launch();
  platform.StartMatch(kParams, 1, "first");
  platform.StartMatch(kParams, 2, "second");
  EXPECT_TRUE(log.Contains("match first abandoned"));
  EXPECT_EQ(platform.CurrentMatch()->matchId, "second");
  platform.Exit();
  EXPECT_TRUE(log.Contains("match second abandoned"));
  EXPECT_FALSE(platform.CurrentMatch());
  EXPECT_FALSE(std::filesystem::exists(LedgerPath()));
}

// A delegate that relaunches the platform from inside its own callback must not be destroyed mid-call.
class RelaunchingDelegate final : public eng::MatchDelegate {
 public:
  explicit RelaunchingDelegate(LocalPlatform& platform) : platform_(platform) {}
  void OnMatchBegins(const MatchInfo&) override {
    platform_.LaunchPlatform(std::make_unique<RelaunchingDelegate>(platform_));
    // This write goes to the delegate that LaunchPlatform has just replaced. If the platform
    // destroyed the old delegate at once, it would touch freed memory, so the replaced object has
    // to live until its callback returns.
    calls_ = 1;
  }
  void OnPlatformExit() override {}

 private:
  LocalPlatform& platform_;
  int calls_ = 0;
};

TEST_F(LocalPlatformTest, DelegateMayRelaunchFromItsCallback) {
  platform.LaunchPlatform(std::make_unique<RelaunchingDelegate>(platform));
  platform.StartMatch(kParams, 1);
  EXPECT_TRUE(platform.IsLaunched());
}

TEST_F(LocalPlatformTest, LedgerCanBeSwitchedOff) {
  LocalPlatform quiet{{LedgerPath(), false}};
  quiet.LaunchPlatform(std::make_unique<RecordingDelegate>(quiet, events));
  quiet.StartMatch(kParams, 1);
  quiet.ReportMatchScore(77);
  // The result is kept in memory apart from the ledger, so switching the file off does not lose
  // it.
  EXPECT_EQ(quiet.LastResult()->score, 77);
  EXPECT_FALSE(std::filesystem::exists(LedgerPath()));
}

TEST_F(LocalPlatformTest, AScoreAwaitingEvidenceIsWrittenWithItOrWithoutItButNeverLost) {
  eng::MatchEvidence evidence{"records/m-1.rec", std::string(64, 'a'), "00000000000000ff", 60, 3, "p"};
  {
    // The third setting holds a reported score back until CompleteReport brings its evidence. The
    // inner block matters: the platform must be destroyed before the ledger is read, because its
    // end writes the last held score.
    LocalPlatform awaiting{{LedgerPath(), true, true}};
    awaiting.LaunchPlatform(std::make_unique<RecordingDelegate>(awaiting, events));
    awaiting.StartMatch(kParams, 1);
    awaiting.ReportMatchScore(10);
    // LastResult is set at once by the report, while the ledger still has no entry.
    EXPECT_EQ(awaiting.LastResult()->score, 10);
    EXPECT_TRUE(eng::ReadLedger(LedgerPath()).entries.empty());  // the frame of the report still runs
    awaiting.CompleteReport(evidence);
    awaiting.StartMatch(kParams, 2);
    awaiting.ReportMatchScore(20);
    awaiting.StartMatch(kParams, 3);  // the next match writes the one before it without evidence
    awaiting.ReportMatchScore(30);
  }  // and so does the platform's end
  auto ledger = eng::ReadLedger(LedgerPath());
  ASSERT_EQ(ledger.entries.size(), 3u);
  EXPECT_EQ(ledger.entries[0].evidence, evidence);
  EXPECT_EQ(ledger.entries[1].score, 20);
  EXPECT_FALSE(ledger.entries[1].evidence);
  EXPECT_EQ(ledger.entries[2].score, 30);
}

TEST_F(LocalPlatformTest, LedgerFailureIsReportedAndTheMatchStillEnds) {
  // A regular file stands where the ledger's folder should be, so the path cannot be opened,
  // whatever rights the user running the test has.
  std::filesystem::path blocker = folder.Path() / "not-a-folder";
  std::ofstream(blocker) << "x";
  LocalPlatform blocked{{blocker / "ledger.jsonl", true}};
  blocked.LaunchPlatform(std::make_unique<RecordingDelegate>(blocked, events));
  blocked.StartMatch(kParams, 1);
  EXPECT_NO_THROW(blocked.ReportMatchScore(300));

  EXPECT_EQ(blocked.LastResult()->score, 300);
  EXPECT_FALSE(blocked.CurrentMatch());
  ASSERT_TRUE(blocked.LedgerFailure());
  // The failure text must contain the full ledger path, so that a reader can tell which file could
  // not be written.
  EXPECT_NE(blocked.LedgerFailure()->find((blocker / "ledger.jsonl").string()), std::string::npos);
  EXPECT_TRUE(log.Contains("score not recorded"));
}

}  // namespace
