// Recorded matches that once stood still until the time limit, or left a Reversing entry that no
// reversal could end: each replays with the chain's checks on after every frame and must end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/MatchRecord.h"
#include "host/MatchSession.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"

namespace host {
namespace {

std::filesystem::path Records() { return std::filesystem::path(ORB_TEST_DATA_DIR) / "records"; }

MatchRun Replay(const MatchRecord& record, eng::KeyValueStore& store) {
  MatchSettings settings = ReplaySettings(record);
  // The levels as they were laid out when these matches were recorded: the stalls depend on the paths.
  settings.levelFolder = Records() / "levels";
  settings.endFrame.reset();
  settings.store = &store;
  settings.checkInvariants = true;
  // Past the record's own limit: once its inputs run out the chain rolls on into the hole.
  settings.maxSeconds = 1200;
  return PlayMatch(settings);
}

TEST(Stalls, RecordedMatchesEndWithTheirChainsIntact) {
  // Level 10's path runs back close along itself, so a head can touch a ball far along the path.
  const char* records[] = {
      // A head rolling back touched the tail in front, turning the front segment back with it and
      // ending the reversal, or missed the head behind; runs rolled back onto the path start and stood
      // there, their reversal or the join in front of them never ending.
      "stall-level10-seed2052790340333059911.rec",
      "stall-level10-seed12822278766939001539.rec",
      "stall-level10-seed6959303662825237975.rec",
      "stall-level10-seed17654307439941239383.rec",
      // Where followers wait crowded at the path start a ball between two exploded; the head behind,
      // overlapping the ball in front already, was told of no touch and passed through it, which was
      // left standing by the start, out of the shots' reach, with the next wave waiting for room.
      "stall-level15-seed14370240647154256759.rec",
      // A joining ball, which has no links, was taken for a segment's tail and reversed.
      "reversing-level10-seed17627080423929537404.rec",
  };
  eng::LogCapture quiet;
  for (const char* name : records) {
    MatchRecord record = ReadRecord(Records() / name);
    eng::MemoryStore store;
    MatchRun run = Replay(record, store);
    EXPECT_FALSE(run.violation) << name << ": " << run.violation->ToString();
    EXPECT_NE(run.report.outcome, "unfinished") << name << " at " << run.report.seconds << " s";
  }
}

}  // namespace
}  // namespace host
