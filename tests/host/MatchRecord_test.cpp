#include "host/MatchRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace host {
namespace {

MatchRecord Sample() {
  MatchRecord record;
  record.minLevel = -3;
  record.maxLevel = 2147483647;
  record.boosters = -1;
  record.seed = 18446744073709551615ull;
  record.matchId = "local-00000000000000ff";
  record.shuffleSeed = 123456789012345ull;
  record.maxSeconds = 12.25;
  record.inputs = {{31, InputEvent::Kind::Down, 0.1f, -2.6666667f},
                   {31, InputEvent::Kind::Move, 1e-7f, 3.4028e5f},
                   {40, InputEvent::Kind::Up, -0.0f, 4},
                   {41, InputEvent::Kind::Back}};
  return record;
}

TEST(MatchRecord, ReadsBackExactlyWhatItWrote) {
  MatchRecord record = Sample();
  EXPECT_EQ(ParseRecord(FormatRecord(record), "sample"), record);

  eng::testing::TempFolder folder;
  WriteRecord(folder / "match.rec", record);
  EXPECT_EQ(ReadRecord(folder / "match.rec"), record);
}

// The record's text with one line replaced (1-based), or cut before it.
std::string WithLine(std::size_t number, const std::string& replacement, bool cut = false) {
  std::string text = FormatRecord(Sample());
  std::size_t start = 0;
  for (std::size_t line = 1; line < number; ++line) start = text.find('\n', start) + 1;
  std::size_t end = text.find('\n', start);
  if (cut) return text.substr(0, start);
  return text.substr(0, start) + replacement + text.substr(end);
}

struct Refusal {
  std::string text;
  const char* says;  // the place and the fault, as the message gives them
};

TEST(MatchRecord, RefusesABadOrTruncatedRecordNamingTheLineAndField) {
  const Refusal cases[] = {
      {"", "rec:1: the file ends early"},
      {"orbchain-sim record 1\n", "rec:1: format \"1\" is not the format this program reads (2): it was recorded "
                                   "when every draw came from the one shared sequence"},
      {"orbchain-sim record 3\n", "rec:1: format \"3\" is not the format this program reads"},
      {"something else\n", "rec:1: not an orbchain-sim record"},
      {WithLine(2, "program orbchain-sim 1.0\r\r"), "rec:2: field \"program\" must be 1 to 200 visible"},
      {WithLine(3, "minLevel"), "rec:3: expected field \"minLevel\""},
      {WithLine(4, "maxlevel 2"), "rec:4: expected field \"maxLevel\""},
      {WithLine(5, "boosters 2147483648"), "rec:5: field \"boosters\" holds \"2147483648\""},
      {WithLine(6, "seed -1"), "rec:6: field \"seed\""},
      {WithLine(7, "matchId two words"), "rec:7: field \"matchId\""},
      {WithLine(9, "lastSphere 0"), "rec:9: expected field \"maxSeconds\""},
      {WithLine(9, "maxSeconds inf"), "rec:9: field \"maxSeconds\""},
      {WithLine(10, "inputs 5"), "rec:15: input \"end\""},
      {WithLine(10, "inputs 3"), "rec:14: expected \"end\" after 3 inputs"},
      {WithLine(11, "0 down 1 2"), "rec:11: input \"0 down 1 2\": the frame is not a number"},
      {WithLine(12, "30 move 1 2"), "rec:12: input \"30 move 1 2\": the frame comes before"},
      {WithLine(12, "31 press 1 2"), "rec:12: input \"31 press 1 2\": expected down, move, up or back"},
      {WithLine(12, "31 move 1"), "rec:12: input \"31 move 1\": expected x and y"},
      {WithLine(12, "31 move 1 nan"), "rec:12: input \"31 move 1 nan\": the position"},
      {WithLine(14, "41 back 0 0"), "rec:14: input \"41 back 0 0\": back takes no position"},
      {WithLine(13, "", true), "rec:13: the file ends early; expected an input line"},
      {WithLine(15, "", true), "rec:15: the file ends early; expected \"end\""},
      {FormatRecord(Sample()) + "more\n", "rec:16: text after \"end\""},
      {WithLine(7, "matchId " + std::string(600, 'x')), "rec:7: line too long"},
  };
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
  for (const std::filesystem::path& file : {folder / "missing.rec", folder.Path()}) {
    try {
      ReadRecord(file);
      ADD_FAILURE() << file;
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(WriteRecord(folder / "no" / "such" / "folder.rec", Sample()), RecordError);
}

}  // namespace
}  // namespace host
