/*
 * Checks the text form of a match record, in memory and on disk. A sample record is formatted,
 * parsed back and compared; then its text, with one line replaced or cut off, goes to the parser,
 * and the RecordError thrown must name the place and what is wrong there. The file tests each work
 * in a temporary folder and pin down which targets WriteRecord refuses to replace and which
 * ReadRecord refuses to read. The expected messages carry line numbers that follow from the
 * sample, so changing its fields or its four inputs moves them.
 */
#include "host/MatchRecord.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

namespace host {
namespace {

// Values at the edges of their types: the largest int and 64-bit seed, negative numbers, and
// floats that a short decimal form would round. Two inputs share frame 31, so equal frames must be
// accepted, and Back carries no position.
MatchRecord Sample() {
  MatchRecord record;
  record.minLevel = -3;
  record.maxLevel = 2147483647;
  record.boosters = -1;
  record.seed = 18446744073709551615ull;
  record.matchId = "local-00000000000000ff";
  record.shuffleSeed = 123456789012345ull;
  record.maxSeconds = 12.25;
  record.frames = 44;
  record.inputs = {{31, InputEvent::Kind::Down, 0.1f, -2.6666667f},
                   {31, InputEvent::Kind::Move, 1e-7f, 3.4028e5f},
                   {40, InputEvent::Kind::Up, -0.0f, 4},
                   {41, InputEvent::Kind::Back}};
  return record;
}

// Format 4: the sample with its checkpoints and the result line it ended with.
MatchRecord Finished() {
  MatchRecord record = Sample();
  // The second checksum has all 64 bits set, so it must be handled as an unsigned number; the
  // result holds no blanks, as the parser demands.
  record.checkpoints = {{60, 0x0123456789abcdefull}, {120, 0xffffffffffffffffull}};
  record.result = R"({"level":1,"score":5,"boostersUsed":[1,2]})";
  return record;
}

TEST(MatchRecord, ReadsBackExactlyWhatItWrote) {
  MatchRecord record = Sample();
  EXPECT_EQ(ParseRecord(FormatRecord(record), "sample"), record);
  EXPECT_EQ(ParseRecord(FormatRecord(Finished()), "finished"), Finished());
  // Format 2, from before records said where the match ended, reads as one that plays to its limit.
  MatchRecord older = record;
  // The format number follows from what the record holds: with no end frame, the first line says
  // 2.
  older.frames.reset();
  std::string text = FormatRecord(older);
  EXPECT_EQ(text.substr(0, text.find('\n')), "orbchain-sim record 2");
  EXPECT_EQ(ParseRecord(text, "older"), older);

  eng::testing::TempFolder folder;
  // The same round trip once more, now through a file.
  WriteRecord(folder / "match.rec", record);
  EXPECT_EQ(ReadRecord(folder / "match.rec"), record);
}

// The record's text with one line replaced (1-based), or cut before it.
std::string WithLine(std::size_t number, const std::string& replacement, bool cut = false) {
  std::string text = FormatRecord(Sample());
  std::size_t start = 0;
  for (std::size_t line = 1; line < number; ++line) start = text.find('\n', start) + 1;
  std::size_t end = text.find('\n', start);
  // The line before the cut keeps its line break, so the parser meets the end of the text exactly
  // where the numbered line should begin.
  if (cut) return text.substr(0, start);
  // The rest starts with the old line's own line break, so a replacement is given without one.
  return text.substr(0, start) + replacement + text.substr(end);
}

// A text the parser must refuse, paired with a part of the message it must give.
struct Refusal {
  std::string text;
  const char* says;  // the place and the fault, as the message gives them
};

TEST(MatchRecord, RefusesABadOrTruncatedRecordNamingTheLineAndField) {
  const Refusal cases[] = {
      {"", "rec:1: the file ends early"},
      {"orbchain-sim record 1\n",
       "rec:1: format \"1\" is not a format this program reads (4, 3 or 2): it was "
       "recorded when every draw came from the one shared sequence"},
      {"orbchain-sim record 5\n", "rec:1: format \"5\" is not a format this program reads (4, 3 or 2)"},
      {"something else\n", "rec:1: not an orbchain-sim record"},
      {WithLine(2, "program orbchain-sim 1.0\r\r"), "rec:2: field \"program\" must be 1 to 200 visible"},
      {WithLine(3, "minLevel"), "rec:3: expected field \"minLevel\""},
      {WithLine(4, "maxlevel 2"), "rec:4: expected field \"maxLevel\""},
      {WithLine(5, "boosters 2147483648"), "rec:5: field \"boosters\" holds \"2147483648\""},
      {WithLine(6, "seed -1"), "rec:6: field \"seed\""},
      {WithLine(7, "matchId two words"), "rec:7: field \"matchId\""},
      {WithLine(9, "lastSphere 0"), "rec:9: expected field \"maxSeconds\""},
      {WithLine(9, "maxSeconds inf"), "rec:9: field \"maxSeconds\""},
      // Beyond the longest match a replay would keep a core busy for as long as it says.
      {WithLine(9, "maxSeconds 10000000"),
       "rec:9: field \"maxSeconds\" holds \"10000000\", not a number from 0 to 3600"},
      // Format 3 says where the match ended; a record that leaves it out is cut or made by hand.
      {WithLine(10, "inputs 4"), "rec:10: expected field \"frames\""},
      {WithLine(10, "frames -1"), "rec:10: field \"frames\""},
      {WithLine(11, "inputs 5"), "rec:16: input \"end\""},
      {WithLine(11, "inputs 3"), "rec:15: expected \"end\" after 3 inputs"},
      {WithLine(12, "0 down 1 2"), "rec:12: input \"0 down 1 2\": the frame is not a number"},
      {WithLine(13, "30 move 1 2"), "rec:13: input \"30 move 1 2\": the frame comes before"},
      {WithLine(13, "31 press 1 2"), "rec:13: input \"31 press 1 2\": expected down, move, up or back"},
      {WithLine(13, "31 move 1"), "rec:13: input \"31 move 1\": expected x and y"},
      {WithLine(13, "31 move 1 nan"), "rec:13: input \"31 move 1 nan\": the position"},
      {WithLine(15, "41 back 0 0"), "rec:15: input \"41 back 0 0\": back takes no position"},
      {WithLine(14, "", true), "rec:14: the file ends early; expected an input line"},
      {WithLine(16, "", true), "rec:16: the file ends early; expected \"end\""},
      {FormatRecord(Sample()) + "more\n", "rec:17: text after \"end\""},
      {WithLine(7, "matchId " + std::string(600, 'x')), "rec:7: line too long"},
      // A count beyond what the bytes could hold reserves nothing for it and fails where the text ends.
      {WithLine(11, "inputs 50000000"), "rec:16: input \"end\""},
  };
  // After format 4's inputs (lines 12-15): the checkpoints, then the result.
  auto finished = [](std::size_t number, const std::string& replacement) {
    std::string text = FormatRecord(Finished());
    std::size_t start = 0;
    for (std::size_t line = 1; line < number; ++line) start = text.find('\n', start) + 1;
    return text.substr(0, start) + replacement + text.substr(text.find('\n', start));
  };
  const Refusal outcomes[] = {
      {finished(16, "checkpoint 2"), "rec:16: expected field \"checkpoints\""},
      {finished(17, "60 0123"), "rec:17: checkpoint \"60 0123\": expected the frame and a checksum of 16 hex"},
      {finished(18, "60 ffffffffffffffff"),
       "rec:18: checkpoint \"60 ffffffffffffffff\": the frame is not a number after"},
      {finished(19, "result"), "rec:19: expected field \"result\""},
      {finished(19, "result {\"a\": 1}"), "rec:19: field \"result\" must be visible characters without blanks"},
  };
  for (const Refusal& c : outcomes) {
    try {
      // The name given here is what the messages start with, as in "rec:16:".
      ParseRecord(c.text, "rec");
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "accepted, expected: " << c.says;
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // The same check for the texts made from the sample without checkpoints.
  for (const Refusal& c : cases) {
    try {
      ParseRecord(c.text, "rec");
      ADD_FAILURE() << "accepted, expected: " << c.says;
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

TEST(MatchRecord, NamesAFileThatCannotBeRead) {
  eng::testing::TempFolder folder;
  // One path that does not exist and one that does but is a folder; either way the message must
  // hold the path.
  for (const std::filesystem::path& file : {folder / "missing.rec", folder.Path()}) {
    try {
      ReadRecord(file);
      ADD_FAILURE() << file;
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
  }
  // WriteRecord does not create missing parent folders; it reports them as a RecordError.
  EXPECT_THROW(WriteRecord(folder / "no" / "such" / "folder.rec", Sample()), RecordError);
}

// Reads the raw bytes, so that a file that must stay untouched can be compared whole.
std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(MatchRecord, ReplacesOnlyARecordAndNeverThroughALinkLeavingNothingElseBehind) {
  eng::testing::TempFolder folder;
  std::filesystem::path record = folder / "match.rec", store = folder / "prefs.db", notes = folder / "notes.txt";
  // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
  // WriteRecord looks at the file.
  std::ofstream(store) << "SQLite format 3";
  std::ofstream(notes) << "my notes";
  // The link has a record's file name but leads to the notes, which a write following it would
  // overwrite.
  std::filesystem::create_symlink(notes, folder / "link.rec");
  // The list names files the record must not replace, here the store. The new file must be
  // readable and writable by its owner alone.
  WriteRecord(record, Sample(), {store});
  EXPECT_EQ((std::filesystem::status(record).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  MatchRecord second = Sample();
  second.seed = 5;
  WriteRecord(record, second, {store});  // an earlier record is replaced
  EXPECT_EQ(ReadRecord(record), second);

  struct Refused {
    std::filesystem::path path;
    const char* says;
  };
  // The second path spells the store's location differently, so comparing path strings would miss
  // it; the files themselves have to be compared. The notes are refused for their content, since
  // nothing lists them as protected.
  const Refused cases[] = {
      {store, "is the same file as"},
      {folder / "sub" / ".." / "prefs.db", "is the same file as"},
      {notes, "exists and is not a record; it is left as it is"},
      {folder / "link.rec", "is a symbolic link"},
      {"/dev/null", "is not a regular file"},
  };
  for (const Refused& c : cases) {
    // "sub" must exist for "sub/.." to resolve; on later rounds the call finds it there and does
    // nothing.
    std::filesystem::create_directories(folder / "sub");
    try {
      WriteRecord(c.path, Sample(), {store});
      ADD_FAILURE() << c.path << " was written";
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // Refusing is not enough: the store and the notes must still hold their text after all five
  // attempts.
  EXPECT_EQ(Contents(store), "SQLite format 3");
  EXPECT_EQ(Contents(notes), "my notes");
  // Counts the entries directly in the folder, links and subfolders included, so any leftover
  // raises the number.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
  EXPECT_EQ(files, 5u) << "a temporary file was left behind";  // the store, the notes, the link, sub, the record
}

// Reading /dev/zero to its end would never finish, and a plain open of a pipe for reading blocks
// until a writer comes. A wrong order of checks in ReadRecord would therefore hang this test
// instead of failing it.
TEST(MatchRecord, ReadsOnlyARegularFileAndNeverWaitsOnAPipe) {
  eng::testing::TempFolder folder;
  std::filesystem::path pipe = folder / "pipe.rec";
  // Nobody opens the pipe for writing, which is the case that would block.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::filesystem::path& file : {std::filesystem::path("/dev/zero"), pipe}) {
    try {
      ReadRecord(file);
      ADD_FAILURE() << file;
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find("is not a regular file"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace host
