// Whole matches through the simulator program's entry point.
#include "orbchain-sim/Sim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ChainAudit.h"
#include "core/SphereController.h"
#include "host/MatchSession.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/Ledger.h"
#include "tests/support/TempFolder.h"

namespace sim {
namespace {

using Args = std::vector<std::string>;

// What one run of the simulator left behind: the value RunSim returned, and everything it wrote to
// each of its two streams.
struct Result {
  int code = 0;
  std::string out, err;
};

// The simulator runs inside the test process, with string streams standing in for the console.
// Each call makes its own streams, so a result holds the output of that run alone.
Result Sim(const Args& args) {
  eng::LogCapture quiet;  // the game's own log lines
  std::ostringstream out, err;
  Result result;
  result.code = RunSim(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Gives the raw text of a value from the JSON line, or an empty string when the name is absent. A
// string value keeps its quotes, which is why callers compare with "\"lost\"". The value is taken
// to end at the first comma or closing brace, so a list of several elements would be cut after its
// first one.
std::string Field(const std::string& json, const std::string& name) {
  std::size_t at = json.find("\"" + name + "\":");
  if (at == std::string::npos) return {};
  // Skips the name, its two quotes and the colon: for "seed":7 that is 4 + 3 = 7 characters,
  // landing on the 7.
  at += name.size() + 3;
  return json.substr(at, json.find_first_of(",}", at) - at);
}

class SimTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so files written by one test are not there for
  // the next.
  eng::testing::TempFolder folder;
};

TEST_F(SimTest, PrintsOneJsonLineWithItsFieldsInOrderAndTheSameOnEveryRun) {
  Args args = {"--level", "1", "--seed", "7"};
  Result first = Sim(args);
  ASSERT_EQ(first.code, kExitPlayed) << first.err;
  EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);
  // Zero works as the start even for the first name, because the opening brace takes position 0
  // and "level" is found at 1 or later.
  std::size_t last = 0;
  for (const char* name : {"level", "seed", "outcome", "score", "stars", "frames", "seconds", "shots", "fallen",
                           "groups", "longestReaction", "boostersUsed", "checksum"}) {
    // The quotes and the colon are part of the search, so a longer name containing this one, or
    // the same word used as a value, does not match.
    std::size_t at = first.out.find(std::string("\"") + name + "\":");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;
    last = at;
  }
  EXPECT_EQ(Field(first.out, "level"), "1");
  EXPECT_EQ(Field(first.out, "seed"), "7");
  // The whole line is compared, so a field that depended on the wall clock or on state left by the
  // run before would fail here.
  EXPECT_EQ(Sim(args).out, first.out);
  EXPECT_NE(Field(Sim({"--level", "1", "--seed", "8"}).out, "checksum"), Field(first.out, "checksum"));
}

TEST_F(SimTest, ARecordedMatchReplaysToTheSameLine) {
  // The runs cover a fixed level with the default bot, a level range with the random bot, and a
  // match stopped by its time limit.
  const Args runs[] = {
      {"--level", "2", "--seed", "5"},
      {"--min-level", "1", "--max-level", "4", "--seed", "6", "--bot", "random", "--boosters", "-1"},
      {"--level", "3", "--seed", "4", "--max-seconds", "20"},  // left unfinished
  };
  for (const Args& args : runs) {
    // Every pass uses the same path, so a new recording has to replace the one from the pass
    // before.
    std::string record = (folder / "match.rec").string();
    Args recording = args;
    recording.insert(recording.end(), {"--record", record});
    Result played = Sim(recording);
    ASSERT_EQ(played.code, kExitPlayed) << played.err;
    // Only the record is passed, so the level, seed, bot and time limit of the match all have to
    // be recovered from that file.
    Result replayed = Sim({"--replay", record});
    EXPECT_EQ(replayed.code, kExitPlayed) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
  }
  // Makes sure the time limit really cut the third run short; otherwise the loop would have
  // covered finished matches only.
  EXPECT_EQ(Field(Sim(runs[2]).out, "outcome"), "\"unfinished\"");
}

TEST_F(SimTest, NobodyShootsWithoutABotAndTheChainRollsIntoTheHole) {
  Result result = Sim({"--level", "1", "--seed", "3", "--bot", "none"});
  ASSERT_EQ(result.code, kExitPlayed) << result.err;
  EXPECT_EQ(Field(result.out, "outcome"), "\"lost\"");
  EXPECT_EQ(Field(result.out, "shots"), "0");
  EXPECT_EQ(Field(result.out, "fallen"), "5");
}

// A command line that must fail, the exit code expected from it, and a piece of text its error
// output must contain.
struct Failing {
  Args args;
  int code;
  const char* says;
};

TEST_F(SimTest, RefusalsAndBadInputGiveTheirExitCodesAndSayWhy) {
  std::string notARecord = (folder / "notes.txt").string();
  std::ofstream(notARecord) << "hello\n";
  std::string notAStore = (folder / "store.db").string();
  std::ofstream(notAStore) << "not a database at all, just text that SQLite will refuse";
  // A missing or malformed seed is a usage error, while a bad level or booster value is refused
  // later under the name of the match parameter: "--level abc" is reported as "minLevel". Files
  // that are absent or of the wrong kind give the file error.
  const Failing cases[] = {
      {{"--level", "1"}, kExitUsage, "usage: orbchain-sim"},
      {{"--seed", "x"}, kExitUsage, "--seed takes"},
      {{"--level", "abc", "--seed", "1"}, kExitRefused, "\"minLevel\""},
      {{"--level", "1", "--boosters", "4.5", "--seed", "1"}, kExitRefused, "\"boosters\""},
      {{"--level", "99", "--seed", "1"}, kExitRefused, "Level_99"},
      {{"--replay", notARecord}, kExitFileError, "notes.txt:1: not an orbchain-sim record"},
      {{"--replay", (folder / "absent.rec").string()}, kExitFileError, "absent.rec"},
      {{"--level", "1", "--seed", "1", "--store", notAStore}, kExitFileError, "store.db"},
  };
  for (const Failing& c : cases) {
    Result result = Sim(c.args);
    EXPECT_EQ(result.code, c.code) << testing::PrintToString(c.args) << "\n" << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << testing::PrintToString(c.args) << "\n" << result.err;
    // Standard output must stay empty on failure, so a program reading it never takes an error for
    // a result.
    EXPECT_EQ(result.out, "") << testing::PrintToString(c.args);
  }
}

TEST_F(SimTest, TheStoreFileKeepsTheMatchAndTheLedgerGetsTheScore) {
  std::string store = (folder / "data" / "prefs.db").string();
  std::string ledger = (folder / "ledger.jsonl").string();
  std::filesystem::create_directories(folder / "data");
  Result first = Sim({"--min-level", "2", "--max-level", "3", "--seed", "1", "--store", store, "--ledger", ledger});
  ASSERT_EQ(first.code, kExitPlayed) << first.err;
  // Opens the store the first run left behind. No ledger is passed this time, so the count below
  // still expects a single entry.
  EXPECT_EQ(Sim({"--level", "2", "--seed", "1", "--store", store}).code, kExitPlayed);

  eng::LedgerContents contents = eng::ReadLedger(ledger);
  ASSERT_EQ(contents.entries.size(), 1u);
  EXPECT_EQ(std::to_string(contents.entries[0].score), Field(first.out, "score"));
  EXPECT_EQ(contents.entries[0].match.gameParams.at("maxLevel"), "3");
}

TEST_F(SimTest, EventLinesComeBeforeTheJsonLine) {
  Result result = Sim({"--level", "1", "--seed", "2", "--events"});
  ASSERT_EQ(result.code, kExitPlayed) << result.err;
  // The result line starts with this text, so all that stands before it is event output.
  std::size_t json = result.out.find("{\"level\"");
  ASSERT_NE(json, std::string::npos);
  std::string events = result.out.substr(0, json);
  // The space after the 3 keeps a group of 30 or more from matching.
  EXPECT_NE(events.find(": group of 3 "), std::string::npos) << events;
  EXPECT_NE(events.find(": compliment Threehit"), std::string::npos) << events;
  int groupLines = 0;
  // The search resumes one character past the last match, so each group line is counted once and
  // the total can be held against the "groups" field.
  for (std::size_t at = events.find(": group of "); at != std::string::npos; at = events.find(": group of ", at + 1))
    ++groupLines;
  EXPECT_EQ(std::to_string(groupLines), Field(result.out, "groups"));
}

// The greedy bot taps the offered boosters as a player would; the line lists the ones spent.
TEST_F(SimTest, TheGreedyBotUsesTheOfferedBoostersAndTheLineListsThem) {
  for (const char* seed : {"1", "6", "7"}) {
    Result played = Sim({"--min-level", "1", "--max-level", "4", "--boosters", "4", "--seed", seed, "--bot", "greedy",
                         "--check-invariants"});
    ASSERT_EQ(played.code, kExitPlayed) << played.err;
    std::size_t at = played.out.find("\"boostersUsed\":[");
    ASSERT_NE(at, std::string::npos) << played.out;
    std::string used = played.out.substr(at + 15, played.out.find(']', at) - at - 15);
    EXPECT_FALSE(used.empty()) << "seed " << seed;
    // Ids are single digits, so counting characters counts uses: no booster may be listed twice in
    // a match.
    for (char id : std::string("01234"))
      EXPECT_LE(std::count(used.begin(), used.end(), id), 1) << "seed " << seed << ": " << used;
  }
  Result none = Sim({"--level", "1", "--boosters", "-1", "--seed", "1", "--bot", "greedy"});
  EXPECT_NE(none.out.find("\"boostersUsed\":[]"), std::string::npos) << none.out;
}

}  // namespace
}  // namespace sim
