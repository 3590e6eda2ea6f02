// Whole matches through the simulator program's entry point.
#include "orbchain-sim/Sim.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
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

struct Result {
  int code = 0;
  std::string out, err;
};

// Runs the program inside this process with fresh streams. quiet lives until the return, so the
// log lines of the whole match are caught while out and err collect what RunSim writes to them.
Result Sim(const Args& args) {
  eng::LogCapture quiet;  // the game's own log lines
  std::ostringstream out, err;
  Result result;
  result.code = RunSim(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Returns the value as raw text, so a string keeps its quotes and a missing field gives "".
// name.size() + 3 steps over the two quotes and the colon: in "score":120, that is 8 characters,
// and the result is 120. The value ends at the first comma or closing brace, so a list of several
// items would be cut short.
std::string Field(const std::string& json, const std::string& name) {
  std::size_t at = json.find("\"" + name + "\":");
  if (at == std::string::npos) return {};
  at += name.size() + 3;
  return json.substr(at, json.find_first_of(",}", at) - at);
}

class SimTest : public ::testing::Test {
 protected:
  eng::testing::TempFolder folder;
};

TEST_F(SimTest, PrintsOneJsonLineWithItsFieldsInOrderAndTheSameOnEveryRun) {
  Args args = {"--level", "1", "--seed", "7"};
  Result first = Sim(args);
  ASSERT_EQ(first.code, kExitPlayed) << first.err;
  EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);
  // Starts at 0, the place of the opening brace; each name must then come after the one before it.
  std::size_t last = 0;
  for (const char* name : {"level", "seed", "outcome", "score", "stars", "frames", "seconds", "shots", "fallen",
                           "groups", "longestReaction", "boostersUsed", "checksum"}) {
    std::size_t at = first.out.find(std::string("\"") + name + "\":");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GT(at, last) << name;
    last = at;
  }
  EXPECT_EQ(Field(first.out, "level"), "1");
  EXPECT_EQ(Field(first.out, "seed"), "7");
  EXPECT_EQ(Sim(args).out, first.out);
  // Another seed must change the checksum; without this, a constant checksum would pass.
  EXPECT_NE(Field(Sim({"--level", "1", "--seed", "8"}).out, "checksum"), Field(first.out, "checksum"));
}

TEST_F(SimTest, ARecordedMatchReplaysToTheSameLine) {
  const Args runs[] = {
      {"--level", "2", "--seed", "5"},
      {"--min-level", "1", "--max-level", "4", "--seed", "6", "--bot", "random", "--boosters", "-1"},
      {"--level", "3", "--seed", "4", "--max-seconds", "20"},  // left unfinished
  };
  for (const Args& args : runs) {
    // The runs share one file: a record may be written over an older record, though not over other
    // kinds of file.
    std::string record = (folder / "match.rec").string();
    Args recording = args;
    recording.insert(recording.end(), {"--record", record});
    Result played = Sim(recording);
    ASSERT_EQ(played.code, kExitPlayed) << played.err;
    Result replayed = Sim({"--replay", record});
    EXPECT_EQ(replayed.code, kExitPlayed) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
  }
  // Confirms that 20 seconds really cut the third match short, so the replay of an unfinished
  // match was covered.
  EXPECT_EQ(Field(Sim(runs[2]).out, "outcome"), "\"unfinished\"");
}

TEST_F(SimTest, NobodyShootsWithoutABotAndTheChainRollsIntoTheHole) {
  Result result = Sim({"--level", "1", "--seed", "3", "--bot", "none"});
  ASSERT_EQ(result.code, kExitPlayed) << result.err;
  EXPECT_EQ(Field(result.out, "outcome"), "\"lost\"");
  EXPECT_EQ(Field(result.out, "shots"), "0");
  EXPECT_EQ(Field(result.out, "fallen"), "5");
}

struct Failing {
  Args args;
  int code;
  std::string says;
};

TEST_F(SimTest, RefusalsAndBadInputGiveTheirExitCodesAndSayWhy) {
  std::string notARecord = (folder / "notes.txt").string();
  std::ofstream(notARecord) << "hello\n";
  std::string notAStore = (folder / "store.db").string();
  std::ofstream(notAStore) << "not a database at all, just text that SQLite will refuse";
  std::string store = (folder / "prefs.db").string(), ledger = (folder / "ledger.jsonl").string();
  // Makes a real store and ledger, with one entry in the ledger, for the cases that aim a record
  // at them.
  ASSERT_EQ(Sim({"--level", "1", "--seed", "1", "--store", store, "--ledger", ledger}).code, kExitPlayed);
  std::string record = (folder / "match.rec").string();
  ASSERT_EQ(Sim({"--level", "1", "--seed", "1", "--record", record}).code, kExitPlayed);
  std::string text;
  {
    std::ifstream in(record);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string endless = (folder / "endless.rec").string();
  // Only the limit changes. 3600 is what a match without --max-seconds records; were that default
  // to change, nothing would be replaced, the replay would be accepted and the case would fail.
  std::ofstream(endless) << std::regex_replace(text, std::regex("maxSeconds 3600"), "maxSeconds 10000000");
  std::string link = (folder / "link.rec").string();
  std::filesystem::create_symlink(notARecord, link);
  std::string pipe = (folder / "pipe.rec").string();
  // Nothing writes to this pipe, so opening it for reading would block; the replay must look at
  // the kind of file first.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const Args match = {"--level", "1", "--seed", "1", "--store", store, "--ledger", ledger};
  // Adds to a copy of match, whose store and ledger are good, so that the record's path is the
  // only thing wrong in these cases.
  auto with = [&](Args extra) {
    Args args = match;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  };
  // kExitUsage is for arguments the parser turns down, kExitRefused for a level or booster the
  // game turns down, and kExitFileError for files. "abc" and 4.5 pass the parser as text and are
  // refused later. The ledger's path is spelled with an extra ".", so comparing the path strings
  // would not show that it is the same file.
  const Failing cases[] = {
      {{"--level", "1"}, kExitUsage, "usage: orbchain-sim"},
      {{"--seed", "x"}, kExitUsage, "--seed takes"},
      {{"--level", "abc", "--seed", "1"}, kExitRefused, "\"minLevel\""},
      {{"--level", "1", "--boosters", "4.5", "--seed", "1"}, kExitRefused, "\"boosters\""},
      {{"--level", "99", "--seed", "1"}, kExitRefused, "Level_99"},
      {{"--replay", notARecord}, kExitFileError, "notes.txt:1: not an orbchain-sim record"},
      {{"--replay", (folder / "absent.rec").string()}, kExitFileError, "absent.rec"},
      {{"--level", "1", "--seed", "1", "--store", notAStore}, kExitFileError, "store.db"},
      // A record is never written over the store, the ledger, a file that is not one, a link or a device.
      {with({"--record", store}), kExitFileError, "record " + store + ": is the same file as " + store},
      {with({"--record", (folder / "." / "ledger.jsonl").string()}), kExitFileError, "is the same file as " + ledger},
      {with({"--record", notARecord}), kExitFileError, "notes.txt: exists and is not a record; it is left as it is"},
      {with({"--record", link}), kExitFileError, "link.rec: is a symbolic link, which is not followed"},
      {with({"--record", "/dev/full"}), kExitFileError, "record /dev/full: is not a regular file"},
      // A replay reads a regular file only: a device would never end, a pipe would wait for ever.
      {{"--replay", "/dev/zero"}, kExitFileError, "record /dev/zero: is not a regular file, so not a record"},
      {{"--replay", "/dev/urandom"}, kExitFileError, "record /dev/urandom: is not a regular file"},
      {{"--replay", pipe}, kExitFileError, "pipe.rec: is not a regular file"},
      {{"--replay", folder.Path().string()}, kExitFileError, "is a folder, not a record"},
      // No match runs longer than the longest limit, whoever asks.
      {{"--replay", endless},
       kExitFileError,
       "endless.rec:9: field \"maxSeconds\" holds \"10000000\", not a number from 0 to 3600"},
      {{"--level", "1", "--seed", "1", "--max-seconds", "10000000"},
       kExitUsage,
       "--max-seconds takes a number of seconds above 0 and up to 3600"},
  };
  for (const Failing& c : cases) {
    Result result = Sim(c.args);
    EXPECT_EQ(result.code, c.code) << testing::PrintToString(c.args) << "\n" << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << testing::PrintToString(c.args) << "\n" << result.err;
    // A failed run prints nothing on out, so a program that reads the result line cannot take a
    // failure for a match.
    EXPECT_EQ(result.out, "") << testing::PrintToString(c.args);
  }
  // What was refused is as it was: the store still opens, the notes are the notes.
  EXPECT_EQ(Sim(match).code, kExitPlayed);
  // One entry is from the setup and one from the match just played; the refused runs added none.
  EXPECT_EQ(eng::ReadLedger(ledger).entries.size(), 2u);
  std::ifstream notes(notARecord);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), std::istreambuf_iterator<char>()), "hello\n");
}

// A record says where its match ended, and the replay stops there, as a window closed mid-way left it.
TEST_F(SimTest, AReplayStopsWhereTheRecordedMatchEnded) {
  std::string record = (folder / "match.rec").string();
  // The match runs at 60 frames a second, so 5 seconds end it at frame 300.
  ASSERT_EQ(Sim({"--level", "1", "--seed", "2", "--bot", "none", "--max-seconds", "5", "--record", record}).code,
            kExitPlayed);
  std::string text;
  {
    std::ifstream in(record);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_NE(text.find("\nframes 300\n"), std::string::npos) << text;
  // Only the frame count that steers the replay is edited. The result and the checkpoints in the
  // record are still those of 300 frames, which is why the message says 300 recorded and names
  // frame 180, a checkpoint the shortened replay does not reach.
  std::ofstream(record) << std::regex_replace(text, std::regex("\nframes 300\n"), "\nframes 120\n");
  // The replay stops there, and says that the match it played is not the one the record ended with.
  Result replayed = Sim({"--replay", record});
  ASSERT_EQ(replayed.code, kExitReplayDiffers) << replayed.err;
  EXPECT_NE(replayed.err.find("replay differs from the record: frames 120 replayed against 300 recorded; "
                              "checksum at frame 180 differs"),
            std::string::npos)
      << replayed.err;
  EXPECT_EQ(Field(replayed.out, "frames"), "120");
  // The shortened replay must print the very line of a match limited to 2 seconds: 120 / 60 = 2.
  EXPECT_EQ(replayed.out, Sim({"--level", "1", "--seed", "2", "--bot", "none", "--max-seconds", "2"}).out);
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Tampering {
  const char* what;
  std::function<std::string(const std::string&)> edit;
  const char* says;  // empty: the replay agrees
};

// Changes the first match only, and returns the text as it was when there is none; a case whose
// pattern no longer occurs then replays without a difference and fails.
std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

TEST_F(SimTest, AReplayThatDiffersFromItsRecordNamesTheFirstFieldAndCheckpoint) {
  std::filesystem::path record = folder / "match.rec";
  Result played = Sim({"--level", "1", "--seed", "3", "--record", record.string()});
  ASSERT_EQ(played.code, kExitPlayed) << played.err;
  const std::string original = Contents(record);
  const std::string score = Field(played.out, "score");
  const Tampering cases[] = {
      {"untouched", [](const std::string& text) { return text; }, ""},
      {"score edited",
       [&](const std::string& text) { return Replace(text, "\"score\":" + score, "\"score\":9" + score); },
       "replay differs from the record: score "},
      {"a checkpoint edited",
       [](const std::string& text) {
         std::string edited = text;
         // The 5 steps over the newline, the three digits of 120 and the space, to the first digit
         // of the checksum.
         char& digit = edited[edited.find("\n120 ") + 5];
         // Gives a different digit whatever stood there.
         digit = digit == '0' ? '1' : '0';
         return edited;
       },
       "checksum at frame 120 differs"},
      // The last input left out, as a player would cut a shot that cost the match.
      {"inputs cut",
       [](const std::string& text) {
         std::size_t checkpoints = text.find("\ncheckpoints ");
         // The search starts just before the checkpoints line, so it finds the newline in front of
         // the last input.
         std::size_t lastInput = text.rfind('\n', checkpoints - 1);
         std::size_t count = text.find("\ninputs ") + 8;
         std::size_t countEnd = text.find('\n', count);
         int inputs = std::stoi(text.substr(count, countEnd - count));
         // The count is lowered along with the line taken out: a record of 3 inputs becomes
         // "inputs 2" with two lines. The record thus stays well formed, and the replay runs and
         // finds the difference instead of failing to read the file.
         return text.substr(0, count) + std::to_string(inputs - 1) + text.substr(countEnd, lastInput - countEnd) +
                text.substr(checkpoints);
       },
       "replay differs from the record: "},
  };
  for (const Tampering& c : cases) {
    // Each edit starts from the original, so the changes do not add up.
    std::ofstream(record) << c.edit(original);
    Result replayed = Sim({"--replay", record.string()});
    // An empty text is found in any string, so agreement needs its own check.
    if (std::string(c.says).empty()) {
      EXPECT_EQ(replayed.code, kExitPlayed) << c.what << ": " << replayed.err;
      EXPECT_EQ(replayed.out, played.out) << c.what;
      continue;
    }
    EXPECT_EQ(replayed.code, kExitReplayDiffers) << c.what << ": " << replayed.err;
    EXPECT_NE(replayed.err.find(c.says), std::string::npos) << c.what << ": " << replayed.err;
  }
}

TEST_F(SimTest, TheStoreFileKeepsTheMatchAndTheLedgerGetsTheScore) {
  std::string store = (folder / "data" / "prefs.db").string();
  std::string ledger = (folder / "ledger.jsonl").string();
  std::filesystem::create_directories(folder / "data");
  Result first = Sim({"--min-level", "2", "--max-level", "3", "--seed", "1", "--store", store, "--ledger", ledger});
  ASSERT_EQ(first.code, kExitPlayed) << first.err;
  // A second run on the same store shows that the first left it in a state that opens again. It
  // names no ledger, so the ledger still holds one entry below.
  EXPECT_EQ(Sim({"--level", "2", "--seed", "1", "--store", store}).code, kExitPlayed);

  eng::LedgerContents contents = eng::ReadLedger(ledger);
  ASSERT_EQ(contents.entries.size(), 1u);
  EXPECT_EQ(std::to_string(contents.entries[0].score), Field(first.out, "score"));
  // The ledger keeps the game parameters as text, so this is "3" and not a number.
  EXPECT_EQ(contents.entries[0].match.gameParams.at("maxLevel"), "3");
}

TEST_F(SimTest, EventLinesComeBeforeTheJsonLine) {
  Result result = Sim({"--level", "1", "--seed", "2", "--events"});
  ASSERT_EQ(result.code, kExitPlayed) << result.err;
  // level is the first field of the JSON line, so its brace marks where the events end.
  std::size_t json = result.out.find("{\"level\"");
  ASSERT_NE(json, std::string::npos);
  std::string events = result.out.substr(0, json);
  EXPECT_NE(events.find(": group of 3 "), std::string::npos) << events;
  EXPECT_NE(events.find(": compliment Threehit"), std::string::npos) << events;
  int groupLines = 0;
  // at + 1 moves past the match just found; without it the loop would find the same one for ever.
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
    // Looked up by its own key because Field would stop at the list's first comma.
    std::size_t at = played.out.find("\"boostersUsed\":[");
    ASSERT_NE(at, std::string::npos) << played.out;
    std::string used = played.out.substr(at + 15, played.out.find(']', at) - at - 15);
    EXPECT_FALSE(used.empty()) << "seed " << seed;
    // The ids are single digits, so counting characters counts uses; a booster may be spent at
    // most once in a match.
    for (char id : std::string("01234"))
      EXPECT_LE(std::count(used.begin(), used.end(), id), 1) << "seed " << seed << ": " << used;
  }
  // With -1 for the boosters the same bot has none to spend, and the list prints as [].
  Result none = Sim({"--level", "1", "--boosters", "-1", "--seed", "1", "--bot", "greedy"});
  EXPECT_NE(none.out.find("\"boostersUsed\":[]"), std::string::npos) << none.out;
}

}  // namespace
}  // namespace sim
