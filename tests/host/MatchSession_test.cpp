// Whole matches through PlayMatch: what one match carries into the next, the invariant checks, and what
// two players of one match meet.
#include "host/MatchSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/ChainAudit.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

namespace host {
namespace {

MatchSettings Settings(eng::KeyValueStore& store, int level, std::uint64_t seed) {
  MatchSettings settings;
  settings.gameParams = {{"minLevel", std::to_string(level)}, {"maxLevel", std::to_string(level)}, {"boosters", "4"}};
  settings.seed = seed;
  settings.store = &store;
  return settings;
}

// Nothing of one match carries into the next in the same process: the colour rule's last colour and the
// streams start afresh, so the same match plays the same whatever ran before it.
TEST(PlayMatch, TwoMatchesInOneRunPlayAlikeAndEachReplaysFromItsRecord) {
  eng::LogCapture quiet;
  eng::MemoryStore store;
  MatchRun first = PlayMatch(Settings(store, 3, 11));
  MatchRun second = PlayMatch(Settings(store, 3, 11));
  EXPECT_EQ(FormatReport(second.report), FormatReport(first.report));
  EXPECT_EQ(second.record, first.record);

  for (const MatchRun* run : {&first, &second}) {
    MatchSettings replay = Settings(store, 3, run->record.seed);
    replay.matchId = run->record.matchId;
    replay.shuffleSeed = run->record.shuffleSeed;
    replay.maxSeconds = run->record.maxSeconds;
    replay.replay = &run->record.inputs;
    EXPECT_EQ(FormatReport(PlayMatch(replay).report), FormatReport(run->report));
  }
}

TEST(PlayMatch, ABrokenInvariantStopsTheMatchAtItsFrameAndNamesIt) {
  eng::LogCapture quiet;
  eng::MemoryStore store;
  MatchSettings settings = Settings(store, 1, 4);
  settings.checkInvariants = true;
  std::string firstEvent;
  // A ball destroyed twice leaves only this tally behind; the checks after the frame must find it.
  settings.onEvent = [&firstEvent](std::string_view line) {
    if (!firstEvent.empty()) return;
    firstEvent = line;
    Brivel::ChainAudit::repeatedDestroys = 1;
  };
  MatchRun run = PlayMatch(settings);
  ASSERT_TRUE(run.violation);
  EXPECT_EQ(run.violation->invariant, "destroyed-twice");
  EXPECT_EQ("frame " + std::to_string(run.violation->frame) + " ", firstEvent.substr(0, firstEvent.find('(')));
  EXPECT_EQ(run.report.frames, run.violation->frame);
}

// A player's inputs wait for the next frame in the order they came, all of them, stamped with that frame
// and kept in world space; the frame after sees none again.
TEST(PlayMatch, APlayersQueuedInputsAllReachTheNextFrameInOrderAndInWorldSpace) {
  eng::LogCapture quiet;
  eng::MemoryStore store;
  MatchSettings settings = Settings(store, 1, 2);
  settings.player = true;
  eng::HeadlessDriver driver;
  MatchSession session(settings, driver);
  for (int frame = 0; frame < 30; ++frame) session.Step();
  const eng::Vec3 a{0.5f, 1.0f, 0}, b{-1.0f, 2.0f, 0};
  Inputs& inputs = session.inputs();
  inputs.PointerDown(driver.ToScreen(a));
  inputs.PointerMove(driver.ToScreen(b));
  inputs.PointerUp(driver.ToScreen(b));
  inputs.Back();
  inputs.PointerDown(driver.ToScreen(a));
  session.Step();
  session.Step();
  const std::vector<InputEvent>& recorded = session.Result().record.inputs;
  using Kind = InputEvent::Kind;
  const Kind kinds[] = {Kind::Down, Kind::Move, Kind::Up, Kind::Back, Kind::Down};
  const eng::Vec3 points[] = {a, b, b, {}, a};
  ASSERT_EQ(recorded.size(), std::size(kinds));
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(recorded[i].frame, 31u) << i;
    EXPECT_EQ(recorded[i].kind, kinds[i]) << i;
    if (kinds[i] == Kind::Back) continue;
    EXPECT_NEAR(recorded[i].x, points[i].x, 1e-4) << i;
    EXPECT_NEAR(recorded[i].y, points[i].y, 1e-4) << i;
  }
}

// Matches that once linked a ball to one that was no list neighbour of it: a shot took the place of a
// pusher it passed on the next lane of a winding path, or a head met a pusher that a shot was joining in
// front of. Afterwards the board could stand still until the time limit.
TEST(PlayMatch, ShotsAndHeadsMeetingPushersKeepTheChainLinkedToTheEnd) {
  struct Case {
    const char* levelFile;  // in tests/data/levels, played as level 1; none: the shipped level
    int level;
    std::uint64_t seed;
  };
  const Case cases[] = {
      {nullptr, 3, 30},
      {nullptr, 10, 45},
      {nullptr, 13, 21},
      {nullptr, 13, 25},
      {nullptr, 13, 30},
      {"stall-seed15.json", 1, 15},
      {"links-seed19.json", 1, 19},
  };
  eng::LogCapture quiet;
  for (const Case& c : cases) {
    std::string name =
        (c.levelFile ? c.levelFile : "level " + std::to_string(c.level)) + " seed " + std::to_string(c.seed);
    eng::testing::TempFolder levels;
    eng::MemoryStore store;
    MatchSettings settings = Settings(store, c.level, c.seed);
    if (c.levelFile) {
      std::filesystem::copy_file(std::filesystem::path(ORB_TEST_DATA_DIR) / "levels" / c.levelFile,
                                 levels / "Level_1.json");
      settings.levelFolder = levels.Path();
    }
    settings.checkInvariants = true;
    settings.maxSeconds = 600;
    MatchRun run = PlayMatch(settings);
    EXPECT_FALSE(run.violation) << name << ": " << run.violation->ToString();
    EXPECT_NE(run.report.outcome, "unfinished") << name;
  }
}

// Every shipped level, a few seeds each: the greedy bot plays with the chain's checks on after every frame.
TEST(PlayMatch, TheGreedyBotBreaksNoInvariantOnAnyShippedLevelAndWinsTheFirstOnes) {
  eng::LogCapture quiet;
  std::vector<int> levels;
  for (int level = 1;
       std::filesystem::exists(content::DefaultLevelFolder() / ("Level_" + std::to_string(level) + ".json")); ++level)
    levels.push_back(level);
  ASSERT_GE(levels.size(), 2u);
  for (int level : levels) {
    int wins = 0;
    for (std::uint64_t seed : {1, 2, 3}) {
      eng::MemoryStore store;
      MatchSettings settings = Settings(store, level, seed);
      settings.checkInvariants = true;
      settings.maxSeconds = 300;
      MatchRun run = PlayMatch(settings);
      EXPECT_FALSE(run.violation) << "level " << level << " seed " << seed << ": " << run.violation->ToString();
      EXPECT_GT(run.report.shots, 0) << "level " << level << " seed " << seed;
      wins += run.report.outcome == "won";
    }
    if (level <= 2) {
      EXPECT_GT(wins, 0) << "level " << level;
    }
  }
}

// ---------------------------------------------------------------- what two players of one match meet

// One run's meetings by kind: "path 0", "path 1" (the balls in the order the path received them),
// "cannon" and "specials" (the values those streams gave).
using Met = std::map<std::string, std::vector<std::string>>;

Met PlayAndWatch(MatchSettings settings) {
  Met met;
  settings.onSpawn = [&met](std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string kind, a, b, c, d, e, f, g, h, i;
    words >> kind;
    if (kind == "spawn") {
      words >> a >> b >> c >> d >> e >> f >> g >> h >> i;  // frame F path P index I TYPE ice N
      met["path " + d].push_back(g + " ice " + i);
    } else if (kind == "draw") {
      words >> a >> b >> c;  // STREAM COUNT VALUE
      if (a == "cannon" || a == "specials") met[a].push_back(c);
    }
  };
  PlayMatch(settings);
  return met;
}

// A player who ends sooner meets fewer: the shorter list is the start of the longer one. Returns how
// many entries were compared.
std::size_t ExpectSameStart(const std::vector<std::string>& a, const std::vector<std::string>& b,
                            const std::string& what) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    if (a[k] != b[k]) {
      ADD_FAILURE() << what << ": entry " << k << " is " << a[k] << " for one player and " << b[k] << " for the other";
      return k;
    }
  }
  return n;
}

// However differently two players shoot, each path brings the same balls in the same order, and the
// cannon's n-th value and the specials' n-th value are the same for both; so does a player whose every
// input comes one frame later.
TEST(PlayMatch, TwoPlayersOfOneMatchMeetTheSameBallsAndValues) {
  eng::LogCapture quiet;
  struct Case {
    int level;
    std::uint64_t seed;
  };
  for (Case c : {Case{5, 1}, Case{13, 2}, Case{15, 3}}) {
    std::string name = "level " + std::to_string(c.level) + " seed " + std::to_string(c.seed);
    eng::MemoryStore store;
    MatchSettings greedy = Settings(store, c.level, c.seed);
    greedy.maxSeconds = 600;
    Met byGreedy = PlayAndWatch(greedy);
    MatchRun greedyRun = PlayMatch(greedy);
    MatchSettings random = greedy;
    random.bot = BotKind::Random;
    std::vector<InputEvent> later = greedyRun.record.inputs;
    for (InputEvent& input : later) ++input.frame;
    MatchSettings shifted = greedy;
    shifted.replay = &later;

    Met byRandom = PlayAndWatch(random), byLater = PlayAndWatch(shifted);
    std::size_t balls = 0;
    for (const char* path : {"path 0", "path 1"}) {
      balls += ExpectSameStart(byGreedy[path], byRandom[path], name + " " + path + ", greedy and random");
      ExpectSameStart(byGreedy[path], byLater[path], name + " " + path + ", one frame later");
    }
    EXPECT_GE(balls, 20u) << name << ": too few balls compared to show anything";
    for (const char* stream : {"cannon", "specials"}) {
      ExpectSameStart(byGreedy[stream], byRandom[stream], name + " " + stream + ", greedy and random");
      ExpectSameStart(byGreedy[stream], byLater[stream], name + " " + stream + ", one frame later");
    }
    EXPECT_GE(std::min(byGreedy["cannon"].size(), byRandom["cannon"].size()), 20u) << name;
    EXPECT_NE(byGreedy["path 0"].size() + byGreedy["cannon"].size(),
              byRandom["path 0"].size() + byRandom["cannon"].size())
        << name << ": the two players should have played differently";
  }
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// A store whose disk fills when `full` is set: every flush from then on fails, as the file store's does.
class FillingStore final : public eng::MemoryStore {
 public:
  void Flush() override {
    if (full) throw eng::StoreError("full.db", "cannot commit the flush: database or disk is full");
  }
  bool full = false;
};

// A score goes to the ledger only once the store holds the match; one that cannot be saved first is not
// reported, and the match ends saying why instead of running on to its limit.
TEST(PlayMatch, AScoreWhoseStoreCannotBeSavedIsNotReportedAndTheMatchSaysWhy) {
  eng::LogCapture quiet;
  eng::testing::TempFolder folder;
  eng::MemoryStore counting;
  MatchSettings settings = Settings(counting, 1, 3);
  settings.ledger = folder / "ledger.jsonl";
  MatchRun played = PlayMatch(settings);
  ASSERT_EQ(played.report.outcome, "won");
  ASSERT_TRUE(std::filesystem::exists(*settings.ledger));

  // The disk fills in the frame before the score's.
  FillingStore store;
  settings = Settings(store, 1, 3);
  settings.ledger = folder / "not-written.jsonl";
  eng::HeadlessDriver driver;
  MatchSession session(settings, driver);
  while (session.frame() + 1 < played.report.frames) session.Step();
  store.full = true;
  while (session.Step()) {
  }
  MatchRun run = session.Finish();
  EXPECT_EQ(run.report.outcome, "unfinished");
  EXPECT_EQ(run.report.frames, played.report.frames);
  EXPECT_FALSE(std::filesystem::exists(*settings.ledger));
  ASSERT_TRUE(run.storeFailure.has_value());
  EXPECT_NE(run.storeFailure->find("score " + std::to_string(played.report.score) +
                                   " not reported, as the store could not be saved first: key-value store full.db"),
            std::string::npos)
      << *run.storeFailure;
}

}  // namespace
}  // namespace host
