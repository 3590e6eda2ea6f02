/*
 * Exercises the match ledger, a text file holding one JSON object per line, through real files in
 * a temporary folder. Tests put lines there with AppendToLedger, with the platform's score report
 * or as raw text, then read them back with ReadLedger, whose result separates usable entries from
 * problems and says whether the read was partial. Bad lines become problems while the rest is
 * still read; a path that cannot serve as a ledger throws LedgerError instead. The fixture gives a
 * test its own folder, so no ledger carries over from one test to the next.
 */
#include "platform/tournament/Ledger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tournament/LocalPlatform.h"
#include "support/TempFolder.h"

namespace {
using eng::LedgerEntry;

// A file that cannot be opened yields an empty string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is in the file before the next call reads it.
void WriteAll(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// The struct starts zeroed, so a failed stat gives 0, which matches none of the modes expected
// here. The mask drops the file type bits: 0100600 becomes 0600.
unsigned Mode(const std::filesystem::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// Parameters, seed and time are fixed, so two entries differ only in id and score. Evidence is
// left unset.
LedgerEntry Entry(std::string id, std::int32_t score) {
  eng::MatchInfo match{std::move(id), 99, {{"minLevel", "1"}, {"maxLevel", "4"}, {"boosters", "-1"}}};
  return {match, score, "2026-12-29T23:03:09Z"};
}

class LedgerTest : public ::testing::Test {
 protected:
  eng::testing::TempFolder folder;
  // Initialised from `folder`, so it must stay declared after it. Nothing exists at this path
  // until a test writes there.
  std::filesystem::path path = folder.Path() / "ledger.jsonl";
};

TEST_F(LedgerTest, PlatformWritesOneLineWithTheMatchAndItsScore) {
  eng::LocalPlatform platform{{path, true}};
  struct Quiet final : eng::MatchDelegate {
    void OnMatchBegins(const eng::MatchInfo&) override {}
    void OnPlatformExit() override {}
  };
  platform.LaunchPlatform(std::make_unique<Quiet>());
  // The seed is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly, so
  // a detour through either would show up in the comparison below.
  platform.StartMatch({{"minLevel", "2"}, {"maxLevel", "9"}, {"boosters", "4"}}, 18446744073709551615ULL, "m-7");
  platform.ReportMatchScore(4321);

  std::string text = ReadAll(path);
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  nlohmann::json line = nlohmann::json::parse(text);
  EXPECT_EQ(line["matchId"], "m-7");
  EXPECT_EQ(line["seed"].get<std::uint64_t>(), 18446744073709551615ULL);
  EXPECT_EQ(line["gameParams"], (nlohmann::json{{"minLevel", "2"}, {"maxLevel", "9"}, {"boosters", "4"}}));
  EXPECT_EQ(line["score"], 4321);
  // The time comes from the clock, so only its shape can be checked.
  EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
}

TEST_F(LedgerTest, AppendsAndReadsBackInOrder) {
  eng::AppendToLedger(path, Entry("a", 10));
  eng::AppendToLedger(path, Entry("b", -20));
  auto ledger = eng::ReadLedger(path);
  EXPECT_TRUE(ledger.problems.empty());
  ASSERT_EQ(ledger.entries.size(), 2u);
  EXPECT_EQ(ledger.entries[0].match.matchId, "a");
  EXPECT_EQ(ledger.entries[1].match.matchId, "b");
  EXPECT_EQ(ledger.entries[1].score, -20);
  EXPECT_EQ(ledger.entries[1].match.gameParams, Entry("b", 0).match.gameParams);
  EXPECT_EQ(ledger.entries[1].time, "2026-12-29T23:03:09Z");
}

TEST_F(LedgerTest, EachLineCarriesItsEvidenceAndIsChainedToTheOneBefore) {
  // A line of an older program: no evidence, no link; the chain starts after it.
  WriteAll(path, R"({"matchId":"old","seed":1,"gameParams":{},"score":5,"time":"t"})"
                 "\n");
  LedgerEntry first = Entry("a", 10);
  first.evidence = eng::MatchEvidence{"records/a-1.rec", std::string(64, 'c'), "0123456789abcdef", 1774, 41, "p 2"};
  eng::AppendToLedger(path, first);
  eng::AppendToLedger(path, Entry("b", 20));
  eng::AppendToLedger(path, Entry("c", 30));
  auto ledger = eng::ReadLedger(path);
  ASSERT_EQ(ledger.entries.size(), 4u);
  EXPECT_FALSE(ledger.entries[0].link);
  EXPECT_FALSE(ledger.entries[0].evidence);
  EXPECT_EQ(ledger.entries[1].evidence, first.evidence);
  EXPECT_FALSE(ledger.entries[2].evidence);
  for (std::size_t i = 1; i < 4; ++i) {
    ASSERT_TRUE(ledger.entries[i].link) << i;
    EXPECT_EQ(ledger.entries[i].line, i + 1);
    EXPECT_EQ(ledger.entries[i].link->number, i);
    EXPECT_TRUE(ledger.entries[i].link->intact) << i;
    EXPECT_EQ(ledger.entries[i].link->previous, i == 1 ? "" : ledger.entries[i - 1].link->hash);
  }

  // Any field edited, the evidence's included, breaks that line's own hash and no other's.
  struct Edit {
    std::string from, to;
    std::size_t entry;
  };
  const std::string text = ReadAll(path);
  // Both edits keep the JSON valid, so four entries are still read. Changing the score of "b"
  // (entry 2) leaves "c" intact, since `intact` compares a line with its own stored hash, and that
  // stored hash was not touched. Each edit starts again from the unedited text.
  for (const Edit& edit : {Edit{"\"score\":20", "\"score\":21", 2}, Edit{"\"frames\":1774", "\"frames\":1775", 1}}) {
    std::string edited = text;
    edited.replace(edited.find(edit.from), edit.from.size(), edit.to);
    WriteAll(path, edited);
    auto read = eng::ReadLedger(path);
    ASSERT_EQ(read.entries.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(read.entries[i].link->intact, i != edit.entry) << edit.to << " " << i;
  }
}

TEST_F(LedgerTest, KeepsExistingContentAndStartsANewLineAfterACutOffOne) {
  // The line lacks both its closing brace and its newline. Without a newline added first, the new
  // entry would run on from the fragment and be lost with it; as it is, one problem and one entry
  // are read.
  WriteAll(path, "{\"matchId\":\"old\"");
  eng::AppendToLedger(path, Entry("new", 1));
  std::string text = ReadAll(path);
  EXPECT_EQ(text.rfind("{\"matchId\":\"old\"\n", 0), 0u) << text;
  auto ledger = eng::ReadLedger(path);
  ASSERT_EQ(ledger.entries.size(), 1u);
  EXPECT_EQ(ledger.entries[0].match.matchId, "new");
  EXPECT_EQ(ledger.problems.size(), 1u);
}

TEST_F(LedgerTest, CreatesPrivateFoldersAndFile) {
  std::filesystem::path nested = folder.Path() / "data" / "orbchain" / "ledger.jsonl";
  eng::AppendToLedger(nested, Entry("a", 1));
  EXPECT_EQ(Mode(folder.Path() / "data"), 0700u);
  EXPECT_EQ(Mode(nested.parent_path()), 0700u);
  EXPECT_EQ(Mode(nested), 0600u);
}

TEST_F(LedgerTest, UnwritablePathIsAnErrorNamingTheFile) {
  WriteAll(folder.Path() / "file", "x");
  std::filesystem::create_directory(folder.Path() / "folder");
  // In order: a file stands where the parent folder should be, the path itself is a folder, and a
  // missing parent would have to be created beneath a file.
  const std::filesystem::path cases[] = {folder.Path() / "file" / "ledger.jsonl", folder.Path() / "folder",
                                         folder.Path() / "file" / "deeper" / "ledger.jsonl"};
  for (const auto& bad : cases) {
    try {
      eng::AppendToLedger(bad, Entry("a", 1));
      ADD_FAILURE() << "no error for " << bad;
    } catch (const eng::LedgerError& error) {
      EXPECT_NE(std::string(error.what()).find(bad.string()), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(ReadAll(folder.Path() / "file"), "x");
  EXPECT_THROW(eng::AppendToLedger({}, Entry("a", 1)), eng::LedgerError);
}

TEST_F(LedgerTest, MalformedLinesAreSkippedAndReported) {
  struct Bad {
    const char* line;
    const char* fault;
  };
  // `fault` is a piece of the message each line must produce. The score 4294967296 is 2^32, which
  // would turn into 0 if cut to 32 bits, and a seed of -1 would wrap to the largest unsigned value
  // if it were merely cast.
  const Bad bad[] = {
      {"not json", "not valid JSON"},
      {"[1,2]", "not a JSON object"},
      {R"({"seed":1,"gameParams":{},"score":1,"time":"t"})", "\"matchId\""},
      {R"({"matchId":"x","seed":-1,"gameParams":{},"score":1,"time":"t"})", "\"seed\""},
      {R"({"matchId":"x","seed":1,"gameParams":{},"score":4294967296,"time":"t"})", "\"score\""},
      {R"({"matchId":"x","seed":1,"gameParams":{},"score":1.5,"time":"t"})", "\"score\""},
      {R"({"matchId":"x","seed":1,"gameParams":{"boosters":2},"score":1,"time":"t"})", "\"boosters\""},
      {R"({"matchId":"x","seed":1,"score":1,"time":"t"})", "\"gameParams\""},
      {R"({"matchId":"x","seed":1,"gameParams":{},"score":1})", "\"time\""},
  };
  eng::AppendToLedger(path, Entry("first", 1));
  {
    // The inner scope closes the stream, so these lines are in the file before the next append.
    std::ofstream out(path, std::ios::app);
    for (const Bad& b : bad) out << b.line << "\n";
    out << "\n";
  }
  eng::AppendToLedger(path, Entry("last", 2));

  auto ledger = eng::ReadLedger(path);
  ASSERT_EQ(ledger.entries.size(), 2u);
  EXPECT_EQ(ledger.entries[1].match.matchId, "last");
  ASSERT_EQ(ledger.problems.size(), std::size(bad)) << "a blank line is not a problem";
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    EXPECT_EQ(ledger.problems[i].line, i + 2);
    EXPECT_NE(ledger.problems[i].message.find(bad[i].fault), std::string::npos) << ledger.problems[i].message;
    EXPECT_NE(ledger.problems[i].message.find(path.string() + " line " + std::to_string(i + 2)), std::string::npos);
  }
}

TEST_F(LedgerTest, MissingLedgerIsEmptyAndAFolderIsAnError) {
  auto ledger = eng::ReadLedger(path);
  EXPECT_TRUE(ledger.entries.empty());
  EXPECT_TRUE(ledger.problems.empty());
  EXPECT_THROW(eng::ReadLedger(folder.Path()), eng::LedgerError);
}

TEST_F(LedgerTest, InvalidUtf8IsReplacedNotFatal) {
  // 0xff never occurs in UTF-8 and 0xc3 opens a sequence that is not finished. The JSON library's
  // dump throws on such bytes by default, so the writer has to ask for replacement. The id cannot
  // come back as it was, hence only the score is compared.
  LedgerEntry entry = Entry("bad\xff id", 3);
  entry.match.gameParams["boosters"] = "\xc3";
  ASSERT_NO_THROW(eng::AppendToLedger(path, entry));
  auto ledger = eng::ReadLedger(path);
  ASSERT_EQ(ledger.entries.size(), 1u);
  EXPECT_EQ(ledger.entries[0].score, 3);
}

// What the ledger's path may hold: only a regular file of its own is read or written; anything else is
// refused at once, naming the path and what it is, and is left as it is.
TEST_F(LedgerTest, OnlyARegularFileAtItsOwnPathIsReadOrWritten) {
  // `make` sets up the obstacle in the given folder and returns the path to use as the ledger;
  // `fault` is what the error must say about it.
  struct Hostile {
    const char* name;
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    const char* fault;
  };
  const Hostile cases[] = {
      {"LinkToAFile",
       [](const std::filesystem::path& folder) {
         WriteAll(folder / "target", "keep\n");
         std::filesystem::create_symlink(folder / "target", folder / "ledger.jsonl");
         return folder / "ledger.jsonl";
       },
       "is a symbolic link"},
      {"DanglingLink",
       [](const std::filesystem::path& folder) {
         // Appending through this link would create "nowhere", which the check at the end of the
         // loop would notice.
         std::filesystem::create_symlink(folder / "nowhere", folder / "ledger.jsonl");
         return folder / "ledger.jsonl";
       },
       "is a symbolic link"},
      {"Fifo",
       [](const std::filesystem::path& folder) {
         // A plain open of a FIFO for reading waits for a writer, so a reader that did not look
         // first would hang here.
         EXPECT_EQ(::mkfifo((folder / "ledger.jsonl").c_str(), 0600), 0);
         return folder / "ledger.jsonl";
       },
       "is a FIFO, not a regular file"},
      {"Folder",
       [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "ledger.jsonl");
         return folder / "ledger.jsonl";
       },
       "is a folder, not a regular file"},
      {"EndlessDevice", [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); },
       "is a device, not a regular file"},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case, because most of them put their obstacle under the same name.
    eng::testing::TempFolder here;
    std::filesystem::path ledger = c.make(here.Path());
    for (bool append : {false, true}) {
      try {
        if (append)
          eng::AppendToLedger(ledger, Entry("a", 1));
        else
          eng::ReadLedger(ledger);
        ADD_FAILURE() << (append ? "appended to " : "read ") << ledger;
      } catch (const eng::LedgerError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("ledger " + ledger.string() + ": " + c.fault), std::string::npos) << message;
      }
    }
    if (std::filesystem::exists(here.Path() / "target")) {
      EXPECT_EQ(ReadAll(here.Path() / "target"), "keep\n");
    }
    EXPECT_FALSE(std::filesystem::exists(here.Path() / "nowhere"));
  }
}

TEST_F(LedgerTest, ANewLedgerIsUserOnlyWhateverTheUmask) {
  // A mask of 0 removes no permission bits and 0777 removes them all, the owner's included, so
  // 0600 in both cases cannot come from the creation mode alone. The mask belongs to the whole
  // process and is put back before the checks.
  mode_t old = ::umask(0);
  eng::AppendToLedger(path, Entry("a", 1));
  ::umask(0777);
  std::filesystem::path second = folder.Path() / "second.jsonl";
  eng::AppendToLedger(second, Entry("a", 1));
  ::umask(old);
  EXPECT_EQ(Mode(path), 0600u);
  EXPECT_EQ(Mode(second), 0600u);
}

// Only the tail is read: the last lines asked for (blank ones not counted), or up to a line longer than
// the limit. The files are sparse, so a reader that read them whole would take gigabytes.
TEST_F(LedgerTest, ReadsOnlyTheTailOfALedgerOfAnySize) {
  auto line = [](const char* id) {
    return nlohmann::json{
        {"matchId", id}, {"seed", 1}, {"gameParams", nlohmann::json::object()}, {"score", 5}, {"time", "t"}}
        .dump();
  };
  const std::string tail = line("a") + "\n\n" + line("b") + "\nnot json\n" + line("c") + "\n";
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  struct Case {
    const char* name;
    std::uint64_t zeros;  // a sparse run of NUL bytes before the tail, newline-terminated when `newline`
    bool newline;
    std::string tail;
    std::size_t lastLines;
    std::vector<std::string> ids;
    std::vector<std::string> problems;  // after "ledger PATH line "
    bool partial;
  };
  const Case cases[] = {
      {"ASmallLedgerWholeWithItsLineNumbers", 0, false, "\n" + tail, 10, {"a", "b", "c"}, {"5: not valid JSON"}, false},
      {"TheLastLinesOfAHugeLedger", 8 * kGiB, true, tail, 2, {"c"}, {"2 from the end: not valid JSON"}, true},
      {"BlankLinesAreNotCounted", 8 * kGiB, true, tail, 3, {"b", "c"}, {"2 from the end: not valid JSON"}, true},
      {"AHugeLineStopsTheRead",
       8 * kGiB,
       true,
       tail,
       100,
       {"a", "b", "c"},
       {"6 from the end: longer than 16384 bytes; it and the lines before it are not read",
        "2 from the end: not valid JSON"},
       true},
      {"AHugeLastLineWithoutANewline",
       8 * kGiB,
       false,
       "",
       5,
       {},
       {"1 from the end: longer than 16384 bytes; it and the lines before it are not read"},
       true},
      {"NothingAsked", 8 * kGiB, true, tail, 0, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    {
      std::ofstream out(path, std::ios::binary);
      if (c.zeros > 0) {
        // Seeking past the end and writing one byte leaves a hole that reads as zeros, so the file
        // has the full size while taking hardly any disk space where sparse files are supported.
        out.seekp(static_cast<std::streamoff>(c.zeros - 1));
        out.put(c.newline ? '\n' : '\0');
      }
      out << c.tail;
    }
    auto ledger = eng::ReadLedger(path, c.lastLines);
    std::vector<std::string> ids, problems;
    for (const auto& entry : ledger.entries) ids.push_back(entry.match.matchId);
    for (const auto& problem : ledger.problems)
      problems.push_back(problem.message.substr(problem.message.find(" line ") + 6));
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(problems, c.problems);
    EXPECT_EQ(ledger.partial, c.partial);
  }
}

TEST(FormatUtcTime, IsIso8601InUtc) {
  using std::chrono::system_clock;
  EXPECT_EQ(eng::FormatUtcTime(system_clock::time_point{}), "1970-01-01T00:00:00Z");
  // A leap day in a century year, which a calendar rule that skipped every century would turn into
  // March 1.
  EXPECT_EQ(eng::FormatUtcTime(system_clock::from_time_t(951827696)), "2000-02-29T12:34:56Z");
}

}  // namespace
