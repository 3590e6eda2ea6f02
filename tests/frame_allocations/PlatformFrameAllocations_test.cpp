// A frame of play allocates nothing in the matches the whole game in a window plays from the platform's
// screen too: one after another in one world that lives on, after a round that warms the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PlayedBoards.h"

// The counting allocator itself is in FrameAllocations_test.cpp, the one file of this program it may be in.
#if ORB_COUNTS_ALLOCATIONS
#include "AllocationCounter.h"
#endif

#include "content/scenes/GameContent.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "host/PlatformMatches.h"
#include "host/SaveBeforeReport.h"
#include "match/TournamentController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "platform/tournament/LocalPlatform.h"

namespace host {
namespace {

#if ORB_COUNTS_ALLOCATIONS

using frame_allocations::PlayedMatch;

struct AllocatingFrame {
  PlayedMatch match;
  std::uint64_t step;  // of the match, from its request
  std::uint64_t allocations;
};

// The whole game's set-up, as in a window: one store, platform, world and installation for the program's
// life, the return scene under the platform, matches started as the platform's screen starts them and
// played by the greedy bot.
class OneWorld {
 public:
  OneWorld()
      : platform_({.writeLedger = false}),  // no ledger: the matches leave nothing behind
        reporting_(platform_, store_),
        installation_({.store = &store_, .platform = &reporting_}),
        matches_(platform_, driver_, BotKind::Greedy) {
    content::RegisterGameContent(driver_.world(), {.levelFolder = content::DefaultLevelFolder()});
    driver_.LoadScene(content::kReturnScene);
    platform_.LaunchPlatform(std::make_unique<Brivel::TournamentController>());
  }

  // Plays `match` from the screen and back; with `check`, keeps each frame of play that allocated.
  void Play(const PlayedMatch& match, bool check, std::vector<AllocatingFrame>& found) {
    Idle(37);  // the screen stands a while, as a player picks the parameters
    std::string level = std::to_string(match.level);
    matches_.Request({{"minLevel", level}, {"maxLevel", level}, {"boosters", "4"}}, match.seed);
    for (std::uint64_t step = 0; step == 0 || matches_.playing(); ++step) {
      bool wasInPlay = matches_.inPlay();
      std::uint64_t before = bench::g_allocations;
      Step();
      std::uint64_t made = bench::g_allocations - before;
      // The result's frame ends the match's play.
      if (check && wasInPlay && matches_.inPlay() && made > 0) found.push_back({match, step, made});
    }
    Idle(90);  // the result dialog after the score
  }

 private:
  void Step() {
    matches_.Step(inputs_);
    driver_.world().audio().Clear();  // a window's player takes each frame's sounds
  }
  void Idle(int steps) {
    for (int i = 0; i < steps; ++i) Step();
  }

  eng::MemoryStore store_;
  eng::LocalPlatform platform_;
  SaveBeforeReport reporting_;
  Installation installation_;
  eng::HeadlessDriver driver_;
  PlatformMatches matches_;
  Inputs inputs_;
};

std::string Shown(const std::vector<AllocatingFrame>& found) {
  std::uint64_t total = 0;
  for (const AllocatingFrame& frame : found) total += frame.allocations;
  std::ostringstream shown;
  shown << total << " allocations in " << found.size() << " frames of play, the first:\n";
  for (std::size_t i = 0; i < found.size() && i < 10; ++i)
    shown << "    level " << found[i].match.level << ", seed " << found[i].match.seed << ", step " << found[i].step
          << ": " << found[i].allocations << "\n";
  return shown.str();
}

// The world keeps what its lists and pools grew to in the matches before, so the counted round holds
// boards larger than any of the warming round (balls, shadows, effects, compliments, routines, a chain's
// list): only the room made at each match's load keeps their play from growing them.
TEST(PlatformFrameAllocations, AFrameOfPlayAllocatesNothingInMatchesPlayedOneAfterAnotherInOneWorld) {
  eng::LogCapture quiet;
  OneWorld world;
  std::vector<AllocatingFrame> found;
  for (int level = 1; level <= frame_allocations::kLevels; ++level)
    for (std::uint64_t seed : frame_allocations::kWarmingSeeds) world.Play({level, seed}, false, found);
  for (const PlayedMatch& match : frame_allocations::kLargerBoards) world.Play(match, true, found);
  EXPECT_TRUE(found.empty()) << Shown(found);
}

#else

TEST(PlatformFrameAllocations, AreNotCountedUnderAddressSanitizer) {
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
}

#endif

}  // namespace
}  // namespace host
