// A frame of play allocates nothing in the matches the whole game in a window plays from the platform's
// screen too: one after another in one world that lives on, after a round that warms the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "PlayedBoards.h"

// The counting allocator itself is in FrameAllocations_test.cpp, the one file of this program it may be in.
#if ORB_COUNTS_ALLOCATIONS
#include "AllocationCounter.h"
#endif

#include "platform/engine/Log.h"
#include "tests/support/PlatformWorld.h"

namespace host {
namespace {

#if ORB_COUNTS_ALLOCATIONS

using frame_allocations::PlayedMatch;

struct AllocatingFrame {
  PlayedMatch match;
  std::uint64_t step;  // of the match, from its request
  std::uint64_t allocations;
};

// Plays `match` from the platform's screen and back; with `check`, keeps each frame of play that allocated.
void Play(support::PlatformWorld& world, const PlayedMatch& match, bool check, std::vector<AllocatingFrame>& found) {
  std::string level = std::to_string(match.level);
  world.Play({{"minLevel", level}, {"maxLevel", level}, {"boosters", "4"}}, match.seed, [&](std::uint64_t step) {
    bool wasInPlay = world.matches().inPlay();
    std::uint64_t before = bench::g_allocations;
    world.Step();
    std::uint64_t made = bench::g_allocations - before;
    // The result's frame ends the match's play.
    if (check && wasInPlay && world.matches().inPlay() && made > 0) found.push_back({match, step, made});
  });
}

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
  support::PlatformWorld world({.writeLedger = false});  // no ledger: the matches leave nothing behind
  std::vector<AllocatingFrame> found;
  for (int level = 1; level <= frame_allocations::kLevels; ++level)
    for (std::uint64_t seed : frame_allocations::kWarmingSeeds) Play(world, {level, seed}, false, found);
  for (const PlayedMatch& match : frame_allocations::kLargerBoards) Play(world, match, true, found);
  EXPECT_TRUE(found.empty()) << Shown(found);
}

#else

TEST(PlatformFrameAllocations, AreNotCountedUnderAddressSanitizer) {
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
}

#endif

}  // namespace
}  // namespace host
