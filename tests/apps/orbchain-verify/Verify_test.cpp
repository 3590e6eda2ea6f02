// Ledgers of short matches, tampered with as a cheater would, held to what orbchain-verify says of them.
#include "orbchain-verify/Verify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/MatchRecord.h"
#include "host/MatchSession.h"
#include "host/Store.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tournament/Ledger.h"
#include "platform/tournament/LocalPlatform.h"
#include "platform/tournament/MatchIdHash.h"
#include "tests/support/TempFolder.h"

namespace verify {
namespace {
namespace fs = std::filesystem;

// Plays four short matches into a ledger, runs the verifier on honest and tampered copies of that
// folder, and compares exit codes and printed text. The honest folder is made once; a test works
// on its own copy and keeps the ledger's lines in memory beside the file. Tampering goes to one of
// three depths: the ledger's text alone, its entries with the chain made again, or a record
// together with its digest in the ledger. The words expected of the verifier show which check
// catches which depth.
struct Said {
  int code = 0;
  std::string out, err;
};

// Calls the verifier inside this process with string streams for its output and errors, so that a
// case can check the exit code, the verdicts and the complaints separately.
Said Verify(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Said said;
  said.code = RunVerify(args, out, err);
  said.out = out.str();
  said.err = err.str();
  return said;
}

std::string Read(const fs::path& file) { return eng::testing::ReadFileBytes(file); }
// The temporary stream closes at the end of the statement, so the text is complete in the file
// before anything reads it. Binary mode keeps the bytes equal to the string's, which matters where
// a digest is taken of the string.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A final newline adds no empty line: "a\nb\n" gives two lines. The line counts the tests expect
// rest on that.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts a newline after the last line too, so it undoes SplitLines for a text that ended in one.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A ledger of four honest level-1 matches played into it, each with its record beside it: made once, copied
// for each case.
class VerifyTest : public ::testing::Test {
 public:
  // Seeds 1 to 4 are played in order into one ledger, so line n holds the match of seed n. The
  // match ids and line numbers in the expected texts depend on it.
  static void SetUpTestSuite() {
    eng::LogCapture quiet;
    honest_ = std::make_unique<eng::testing::TempFolder>();
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      std::unique_ptr<eng::KeyValueStore> store = host::OpenStore(std::nullopt);
      host::MatchSettings settings;
      // Boosters come to 1, 2, 0 and 1 for seeds 1 to 4, and the bots alternate from Greedy, so
      // the records differ in more than their seed.
      settings.gameParams = {{"minLevel", "1"}, {"maxLevel", "1"}, {"boosters", std::to_string(seed % 3)}};
      settings.seed = seed;
      settings.bot = seed % 2 ? host::BotKind::Greedy : host::BotKind::Random;
      settings.maxSeconds = 120;
      settings.store = store.get();
      settings.ledger = honest_->Path() / "ledger.jsonl";
      host::MatchRun run = host::PlayMatch(settings);
      // A fatal failure leaves the ledger short; the count in SetUp then keeps the tests from
      // running on it.
      ASSERT_FALSE(run.ledgerFailure) << *run.ledgerFailure;
    }
  }
  // The folder is static and would otherwise live until the program ends.
  static void TearDownTestSuite() { honest_.reset(); }

  // The copy is recursive because the records lie in a folder below the ledger's. The tests change
  // only the copy, so the honest folder can serve again.
  void SetUp() override {
    fs::copy(honest_->Path(), folder.Path(), fs::copy_options::recursive);
    lines = SplitLines(Read(ledger()));
    ASSERT_EQ(lines.size(), 4u);
  }

  fs::path ledger() const { return folder / "ledger.jsonl"; }
  // Lines count from 1, as in the verifier's output. The file is read anew at each call, so
  // earlier edits show. A number past the end throws, and so does 0, which wraps round to a huge
  // index.
  eng::LedgerEntry Entry(std::size_t line) const {
    return eng::ReadLedger(ledger(), eng::kWholeLedger).entries.at(line - 1);
  }
  fs::path RecordOf(std::size_t line) const { return folder.Path() / Entry(line).evidence->recordFile; }

  host::MatchRecord Record(std::size_t line) const { return host::ReadRecord(RecordOf(line)); }

  // As a determined cheater would: the record rewritten, its digest put in the ledger and the chain made
  // again from scratch, so that only the replay can tell.
  void Rewrite(std::size_t line, const std::function<void(host::MatchRecord&)>& edit) {
    host::MatchRecord record = Record(line);
    edit(record);
    // The digest below is taken of the same formatted text as is written here, so file and ledger
    // agree and the digest check has nothing to object to.
    Write(RecordOf(line), host::FormatRecord(record));
    Rechain([&](std::size_t number, eng::LedgerEntry& entry) {
      if (number == line)
        entry.evidence->recordSha256 = eng::crypto::ToHex(eng::crypto::Sha256(host::FormatRecord(record)));
    });
  }

  // Holds all entries in memory before the ledger is removed, then appends them one by one, which
  // builds the chain over the edited values. `edit` is called for every entry with its number from
  // 1, so a caller that wants one line must test for it.
  void Rechain(const std::function<void(std::size_t, eng::LedgerEntry&)>& edit) {
    std::vector<eng::LedgerEntry> entries = eng::ReadLedger(ledger(), eng::kWholeLedger).entries;
    fs::remove(ledger());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      edit(i + 1, entries[i]);
      eng::AppendToLedger(ledger(), entries[i]);
    }
  }

  // Replaces the first occurrence in one line and leaves the chain as it was, so the edit can be
  // told from the ledger alone. `from` must occur in the line: otherwise the search gives npos and
  // replace throws.
  void EditLine(std::size_t line, const std::string& from, const std::string& to) {
    std::string& text = lines.at(line - 1);
    text.replace(text.find(from), from.size(), to);
    Write(ledger(), JoinLines(lines));
  }

  // Shared by the suite's tests, and static because the suite's set-up runs before a fixture
  // object exists.
  static inline std::unique_ptr<eng::testing::TempFolder> honest_;
  // This and the helpers are public so that the tampering functions, which get the fixture as an
  // argument, can use them.
  eng::testing::TempFolder folder;
  // The ledger's text as last split. Rechain and Rewrite change the file without updating it, so
  // EditLine after either would write the old lines back.
  std::vector<std::string> lines;
};

TEST_F(VerifyTest, HonestMatchesAreAllVerifiedInLedgerOrderWithAnyNumberOfWorkers) {
  Said one = Verify({"--jobs", "1", ledger().string()});
  EXPECT_EQ(one.code, kExitAllVerified) << one.out << one.err;
  std::vector<std::string> said = SplitLines(one.out);
  // Four verdicts and the summary line.
  ASSERT_EQ(said.size(), 5u) << one.out;
  for (std::size_t line = 1; line <= 4; ++line)
    EXPECT_EQ(said[line - 1],
              ledger().string() + ":" + std::to_string(line) + " " + Entry(line).match.matchId + " verified");
  EXPECT_EQ(said[4], "orbchain-verify: 4 entries: 4 verified, 0 mismatch, 0 unverifiable");
  // Naming the ledger twice gives eight entries for three workers. The text must equal a single
  // worker's exactly, so the order in which replays finish must not show.
  EXPECT_EQ(Verify({"--jobs", "3", ledger().string(), ledger().string()}).out,
            Verify({"--jobs", "1", ledger().string(), ledger().string()}).out);

  Said json = Verify({"--json", ledger().string()});
  EXPECT_EQ(json.code, kExitAllVerified);
  std::vector<std::string> objects = SplitLines(json.out);
  // With --json there is one object per entry and no summary, hence four lines and not five.
  ASSERT_EQ(objects.size(), 4u);
  nlohmann::json first = nlohmann::json::parse(objects[0]);
  EXPECT_EQ(first["status"], "verified");
  EXPECT_EQ(first["line"], 1);
  EXPECT_EQ(first["score"], first["replayed"]["score"]);
  EXPECT_EQ(first["checksum"], first["replayed"]["checksum"]);
}

// One way to tamper and the fragments that must turn up. Fragments are used because real scores
// and checksums are not written into the test.
struct Tamper {
  const char* what;
  std::function<void(VerifyTest&)> apply;
  std::vector<std::string> says;  // each found in the output
};

TEST_F(VerifyTest, EveryTamperingIsFoundAndNamed) {
  // Read from the ledger when a case runs. The first case puts a 9 before the digits, so 1200
  // would become 91200, and the expected text asks only for "score 9".
  auto score = [](VerifyTest& t, std::size_t line) { return std::to_string(t.Entry(line).score); };
  const Tamper cases[] = {
      {"score edited",
       [&](VerifyTest& t) { t.EditLine(2, "\"score\":" + score(t, 2), "\"score\":9" + score(t, 2)); },
       {":2 local-0000000000000002 mismatch: line 2: edited; score 9"}},
      {"score edited, chain made again",
       [](VerifyTest& t) { t.Rechain([](std::size_t n, eng::LedgerEntry& e) { e.score += n == 2 ? 900000 : 0; }); },
       {":2 local-0000000000000002 mismatch: score ", " in the ledger, ", " replayed"}},
      {"checksum edited, chain made again",
       [](VerifyTest& t) {
         // Appending again makes the chain agree with the invented checksum, so it takes the
         // replay to contradict it.
         t.Rechain([](std::size_t n, eng::LedgerEntry& e) {
           if (n == 3) e.evidence->checksum = "0123456789abcdef";
         });
       },
       {":3 local-0000000000000003 mismatch: checksum 0123456789abcdef in the ledger, "}},
      {"record edited, digest not",
       [](VerifyTest& t) {
         // Writes the shortened record directly and not through Rewrite, so the ledger still holds
         // the old digest. The expected verdict is unverifiable, because the file is not the one
         // the ledger vouches for.
         host::MatchRecord record = t.Record(2);
         record.inputs.pop_back();
         Write(t.RecordOf(2), host::FormatRecord(record));
       },
       {":2 local-0000000000000002 unverifiable: record records/local-0000000000000002-1.rec does not match its "
        "digest in the ledger"}},
      {"one input moved",
       [](VerifyTest& t) {
         t.Rewrite(1, [](host::MatchRecord& r) {
           std::size_t middle = r.inputs.size() / 2;
           // The input takes its successor's frame: 10, 20, 30 become 10, 30, 30, so the frames
           // stay in order. The record needs at least three inputs for the successor to exist.
           r.inputs[middle].frame = r.inputs[middle + 1].frame;
         });
       },
       {":1 local-0000000000000001 mismatch: ", "the record's own result: ", "differs"}},
      {"inputs shifted by a frame",
       [](VerifyTest& t) {
         t.Rewrite(3, [](host::MatchRecord& r) {
           // Order and spacing stay the same; only the timing against the match moves, which shows
           // in a checksum at some frame.
           for (host::InputEvent& input : r.inputs) ++input.frame;
         });
       },
       {":3 local-0000000000000003 mismatch: ", "checksum at frame "}},
      {"inputs cut",
       [](VerifyTest& t) { t.Rewrite(4, [](host::MatchRecord& r) { r.inputs.resize(r.inputs.size() / 2); }); },
       {":4 local-0000000000000004 mismatch: ", "checksum at frame "}},
      {"seed changed",
       [](VerifyTest& t) { t.Rewrite(2, [](host::MatchRecord& r) { r.seed = 77; }); },
       {":2 local-0000000000000002 unverifiable: refused: the record's match id local-0000000000000002 does not "
        "follow from its seed 77 (local-000000000000004d)"}},
      {"match id changed",
       [](VerifyTest& t) { t.Rewrite(2, [](host::MatchRecord& r) { r.matchId = "local-0000000000000009"; }); },
       {":2 local-0000000000000002 unverifiable: refused: the record's match id local-0000000000000009 does not "
        "follow from its seed 2"}},
      {"shuffle seed changed",
       [](VerifyTest& t) { t.Rewrite(2, [](host::MatchRecord& r) { ++r.shuffleSeed; }); },
       {":2 local-0000000000000002 unverifiable: refused: the record's shuffle seed "}},
      {"record swapped with another match's",
       [](VerifyTest& t) {
         std::string other = Read(t.RecordOf(3));
         Write(t.RecordOf(2), other);
         t.Rechain([&](std::size_t n, eng::LedgerEntry& e) {
           if (n == 2) e.evidence->recordSha256 = eng::crypto::ToHex(eng::crypto::Sha256(other));
         });
       },
       {":2 local-0000000000000002 mismatch: the record is of match local-0000000000000003 seed 3, the line of "
        "match local-0000000000000002 seed 2"}},
      {"recorded by another version",
       [](VerifyTest& t) { t.Rewrite(1, [](host::MatchRecord& r) { r.program = "orbchain-sim 1.9"; }); },
       {":1 local-0000000000000001 unverifiable: recorded by orbchain-sim 1.9; this program replays orbchain-sim "}},
      {"record missing",
       [](VerifyTest& t) { fs::remove(t.RecordOf(4)); },
       {":4 local-0000000000000004 unverifiable: record records/local-0000000000000004-1.rec missing"}},
      {"a line deleted",
       [](VerifyTest& t) {
         t.lines.erase(t.lines.begin() + 1);
         Write(t.ledger(), JoinLines(t.lines));
       },
       {":2 missing: line 2 missing\n", ":2 local-0000000000000003 verified\n"}},
      {"two lines swapped",
       [](VerifyTest& t) {
         std::swap(t.lines[1], t.lines[2]);
         Write(t.ledger(), JoinLines(t.lines));
       },
       {":2 local-0000000000000003 unverifiable: lines 2 and 3 swapped\n",
        ":3 local-0000000000000002 unverifiable: lines 2 and 3 swapped\n"}},
      {"a line moved to the end",
       [](VerifyTest& t) {
         std::rotate(t.lines.begin() + 1, t.lines.begin() + 2, t.lines.end());
         Write(t.ledger(), JoinLines(t.lines));
       },
       {":2 local-0000000000000003 verified\n",
        ":4 local-0000000000000002 unverifiable: line 4: out of place; it was written after what is now line 1\n"}},
      // The same match reported twice, for twice its score.
      {"a line copied",
       [](VerifyTest& t) {
         t.lines.push_back(t.lines[1]);
         Write(t.ledger(), JoinLines(t.lines));
       },
       {":2 local-0000000000000002 verified\n", ":5 local-0000000000000002 unverifiable: line 5: a copy of line 2\n"}},
      {"a garbage line",
       [](VerifyTest& t) {
         t.lines.insert(t.lines.begin() + 2, "{\"matchId\": \"local-00000000000000ff\", \"score\": 1000000");
         Write(t.ledger(), JoinLines(t.lines));
       },
       {":3 unverifiable: line 3: not a ledger line (not valid JSON)\n", ":4 local-0000000000000003 verified\n"}},
      // Longer than a reader holds: skipped and named, and the lines around it still read.
      {"an over-long line",
       [](VerifyTest& t) {
         t.lines.insert(t.lines.begin() + 1, std::string(20000, 'x'));
         Write(t.ledger(), JoinLines(t.lines));
       },
       {":1 local-0000000000000001 verified\n",
        ":2 unverifiable: line 2: not a ledger line (longer than 16384 bytes)\n",
        ":3 local-0000000000000002 verified\n"}},
  };
  for (const Tamper& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases leave changed or deleted records behind, so the whole folder is replaced and
    // the lines are split again before each one.
    fs::remove_all(folder.Path());
    fs::copy(honest_->Path(), folder.Path(), fs::copy_options::recursive);
    lines = SplitLines(Read(ledger()));
    c.apply(*this);
    Said said = Verify({"--jobs", "2", ledger().string()});
    // A single bad line among good ones is enough for this exit code.
    EXPECT_EQ(said.code, kExitNotAllVerified) << said.out;
    for (const std::string& part : c.says) EXPECT_NE(said.out.find(part), std::string::npos) << said.out;
  }
}

TEST_F(VerifyTest, ABadCommandLineOrAMissingLedgerIsSaid) {
  EXPECT_EQ(Verify({}).code, kExitUsage);
  EXPECT_EQ(Verify({"--jobs", "0", ledger().string()}).code, kExitUsage);
  EXPECT_EQ(Verify({"--fast", ledger().string()}).code, kExitUsage);
  // The command line itself is well formed, so a ledger that does not exist gives the
  // not-all-verified code and not the usage one, with the reason on the error stream.
  Said missing = Verify({(folder / "none.jsonl").string()});
  EXPECT_EQ(missing.code, kExitNotAllVerified);
  EXPECT_NE(missing.err.find("none.jsonl: no such file"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace verify
