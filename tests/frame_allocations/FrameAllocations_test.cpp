// A frame of play allocates nothing: every shipped level played by the greedy bot with boosters, after
// one round that warms what the process learns once, whether the match is played again or is the first
// of its seed. An allocation made in play is shown with its stack.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "PlayedBoards.h"

#if ORB_COUNTS_ALLOCATIONS
#include "CountingAllocator.h"
#endif

#include "host/MatchSession.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"

namespace {

#if ORB_COUNTS_ALLOCATIONS
constexpr int kDepth = 40;
constexpr std::size_t kKeptStacks = 256;

struct Stack {
  std::array<void*, kDepth> frames;
  int depth = 0;
};

std::array<Stack, kKeptStacks> g_stacks;
std::size_t g_stackCount = 0;
bool g_recording = false;
int g_matchesPlayed = 0;  // in this process, so that a test of the first match knows it is one

void RecordStack() {
  if (!g_recording || g_stackCount == kKeptStacks) return;
  g_recording = false;  // backtrace may not come back here
  Stack& stack = g_stacks[g_stackCount++];
  stack.depth = backtrace(stack.frames.data(), kDepth);
  g_recording = true;
}

std::string FunctionAt(void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_sname) return {};
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? name.get() : info.dli_sname;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The named functions on the stack, innermost first, without the allocation functions, the standard
// library and what has no exported name (a function of an unnamed namespace is left for its caller).
std::vector<std::string> CallersOf(const Stack& stack) {
  std::vector<std::string> names;
  for (int i = 0; i < stack.depth; ++i) {
    std::string name = FunctionAt(stack.frames[static_cast<std::size_t>(i)]);
    bool library = name.empty() || StartsWith(name, "operator new") || StartsWith(name, "bench::") ||
                   StartsWith(name, "std::") || StartsWith(name, "void std::") || StartsWith(name, "__gnu_cxx::");
    if (!library) names.push_back(name);
  }
  return names;
}

struct Allocation {
  int level;
  std::uint64_t seed;
  std::uint64_t frame;
  std::vector<std::string> callers;
};

// Plays `level` with `seed` as host::PlayMatch does; with `check`, records where each frame of play allocates.
void Play(int level, std::uint64_t seed, bool check, std::vector<Allocation>& found) {
  ++g_matchesPlayed;
  eng::MemoryStore store;
  host::MatchSettings settings = host::LevelMatchSettings(level, seed, 4, store);
  eng::HeadlessDriver driver;
  host::MatchSession session(settings, driver);
  for (bool more = true; more;) {
    bool wasInPlay = session.inPlay();
    g_stackCount = 0;
    g_recording = check && wasInPlay;
    more = session.Step();
    g_recording = false;
    driver.world().audio().Clear();
    if (!session.inPlay()) continue;  // the result's frame ends the match's play
    for (std::size_t i = 0; i < g_stackCount; ++i)
      found.push_back({level, seed, session.frame(), CallersOf(g_stacks[i])});
  }
  session.Finish();
}

void LoadUnwinder() {
  void* warm[4];
  backtrace(warm, 4);  // now, not inside a counted frame
}

// Records where the frames of play allocate, from a round of every level that warms the process.
class FrameAllocations : public testing::Test {
 protected:
  void SetUp() override {
    LoadUnwinder();
    bench::g_onAllocation = RecordStack;
    PlayEveryLevel(false);
  }
  void TearDown() override { bench::g_onAllocation = nullptr; }

  // Seeds 7 and 11 bring jokers into several levels: a joker's group is made only in some matches.
  void PlayEveryLevel(bool check) {
    for (int level = 1; level <= frame_allocations::kLevels; ++level)
      for (std::uint64_t seed : frame_allocations::kWarmingSeeds) Play(level, seed, check, found);
  }

  void ExpectNone() const {
    std::ostringstream shown;
    for (std::size_t i = 0; i < found.size() && i < 10; ++i) {
      shown << "level " << found[i].level << ", seed " << found[i].seed << ", frame " << found[i].frame << ":\n";
      for (std::size_t k = 0; k < found[i].callers.size() && k < 12; ++k)
        shown << "    " << found[i].callers[k] << "\n";
    }
    EXPECT_TRUE(found.empty()) << found.size() << " allocations in frames of play, the first:\n" << shown.str();
  }

  eng::LogCapture quiet;
  std::vector<Allocation> found;
};

TEST_F(FrameAllocations, AFrameOfPlayAllocatesNothing) {
  PlayEveryLevel(true);
  ExpectNone();
}

// The first match of each of these seeds, after the warming round, holds more at once than any match
// before it (balls, shadows, effects, compliments, routines, a chain's list, a record an hour long): the
// pools had to grow in play until the match's load made room for its largest board.
TEST_F(FrameAllocations, ABoardLargerThanAnyBeforeFindsItsRoomMadeAtLoad) {
  for (const frame_allocations::PlayedMatch& match : frame_allocations::kLargerBoards)
    Play(match.level, match.seed, true, found);
  ExpectNone();
}

// What a process learns once, the first time play asks: the answers of component look-ups for each class
// (the raycast's among them), the ball kinds on the board, the game's states, the list of live balls.
bool LearnsOnce(const Allocation& allocation) {
  static const std::string_view learners[] = {"eng::detail::CastTable",
                                              "eng::detail::CastComponent",
                                              "eng::SceneObject::GetComponent",
                                              "void eng::SceneObject::AppendComponents",
                                              "eng::PointerEvents::",
                                              "eng::GroupStateOf",
                                              "Brivel::GameState::",
                                              "Brivel::SphereController::Add2ListTypes",
                                              "Brivel::Sphere::Awake"};
  if (allocation.callers.empty()) return false;
  const std::string& innermost = allocation.callers.front();
  return std::any_of(std::begin(learners), std::end(learners),
                     [&](std::string_view learner) { return StartsWith(innermost, learner); });
}

// The first match of a process meets in play classes, kinds and states no load before it met (level 5
// brings several ball kinds, boosters and bonuses): learning them allocates nothing. Other first-match
// allocations remain (lists first held, blocks of a size play needs more of than the load did, the
// protected prefs' key); their count is recorded. Only the process's first match shows this, and ctest
// runs each test in a process of its own.
TEST(FirstMatchAllocations, LearningAClassKindOrStateInPlayAllocatesNothing) {
  if (g_matchesPlayed > 0) GTEST_SKIP() << "a match was played in this process before";
  LoadUnwinder();
  eng::LogCapture quiet;
  std::vector<Allocation> found;
  bench::g_onAllocation = RecordStack;
  Play(5, 1, true, found);
  bench::g_onAllocation = nullptr;
  RecordProperty("allocationsInPlay", static_cast<int>(found.size()));
  std::ostringstream shown;
  int learnt = 0;
  for (const Allocation& allocation : found) {
    if (!LearnsOnce(allocation)) continue;
    ++learnt;
    shown << "frame " << allocation.frame << ":\n";
    for (std::size_t k = 0; k < allocation.callers.size() && k < 8; ++k)
      shown << "    " << allocation.callers[k] << "\n";
  }
  EXPECT_EQ(learnt, 0) << "allocations in the first match's play while learning:\n" << shown.str();
}

#else

TEST(FrameAllocations, AreNotCountedUnderAddressSanitizer) {
  GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
}

#endif

}  // namespace
