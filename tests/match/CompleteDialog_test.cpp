// The result dialog's submit: the match's store changes are durable before its score is reported, so
// that a crash after the report never leaves a ledger holding a match the store does not know.
#include "match/CompleteDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/match/GameSceneFixture.h"

namespace Brivel {
namespace {

using fixture::GameSceneTest;

// A store whose writes and flushes, and a platform whose reports, go into one log in the order they come.
class RecordingStore final : public eng::MemoryStore {
 public:
  explicit RecordingStore(std::vector<std::string>& log) : log_(log) {}
  void SetInt(std::string_view key, std::int32_t value) override {
    log_.push_back("write");
    MemoryStore::SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    log_.push_back("write");
    MemoryStore::SetString(key, value);
  }
  void DeleteKey(std::string_view key) override {
    log_.push_back("write");
    MemoryStore::DeleteKey(key);
  }
  void Flush() override { log_.push_back("flush"); }

 private:
  std::vector<std::string>& log_;
};

class RecordingPlatform final : public eng::TournamentPlatform {
 public:
  RecordingPlatform(std::vector<std::string>& log, eng::TournamentPlatform& draws) : log_(log), draws_(draws) {}
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t score) override { log_.push_back("report " + std::to_string(score)); }
  float RandomValue() override { return draws_.RandomValue(); }

 private:
  std::vector<std::string>& log_;
  eng::TournamentPlatform& draws_;
};

class SubmitOrderTest : public GameSceneTest {
 public:
  SubmitOrderTest() {
    CProtectedPrefs::SetStore(&recording);
    eng::TournamentPlatform::SetInstance(&reporting);
  }

  // What the log holds from the last flush before the report to the report.
  std::vector<std::string> SinceTheLastFlushBeforeTheReport() const {
    auto report = std::find_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("report"); });
    EXPECT_NE(report, log.end()) << "no score was reported";
    auto flush = std::find(std::make_reverse_iterator(report), log.rend(), "flush");
    return {flush == log.rend() ? log.begin() : flush.base() - 1, report == log.end() ? report : report + 1};
  }

  std::vector<std::string> log;
  RecordingStore recording{log};
  RecordingPlatform reporting{log, platform};
};

TEST_F(SubmitOrderTest, TheStoreIsFlushedAfterItsLastChangeAndBeforeTheReport) {
  struct Submit {
    const char* name;
    bool early;  // from the dialog before its count-up ends, rather than by the count-up itself
  };
  for (const Submit& submit : {Submit{"ByTheCountUp", false}, Submit{"FromTheDialog", true}}) {
    SCOPED_TRACE(submit.name);
    log.clear();
    StartMatch(1);
    ScoreNumber::instance->AddScore(300);
    match().OnComplete();
    auto* result = dynamic_cast<CompleteDialog*>(dialogs().current.get());
    ASSERT_NE(result, nullptr);
    if (submit.early) {
      driver.StepSeconds(0.5f);
      result->SubmitScore();
    } else {
      driver.StepSeconds(7);
    }
    EXPECT_EQ(SinceTheLastFlushBeforeTheReport(), (std::vector<std::string>{"flush", "report 300"}));
    driver.StepSeconds(1);
  }
}

}  // namespace
}  // namespace Brivel
