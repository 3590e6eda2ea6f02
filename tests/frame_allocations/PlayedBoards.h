#pragma once
// What the frame-allocation tests play: whether this build counts allocations at all, the round that warms
// a process, and boards larger than any of that round's.
#include <cstdint>

// Under AddressSanitizer its own allocator stays in place (and the engine keeps no storage), so nothing
// is counted there.
#if defined(__SANITIZE_ADDRESS__)
#define ORB_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef ORB_COUNTS_ALLOCATIONS
#define ORB_COUNTS_ALLOCATIONS 1
#endif

namespace frame_allocations {

struct PlayedMatch {
  int level;
  std::uint64_t seed;
};

constexpr int kLevels = 15;
// Seeds 7 and 11 bring jokers into several levels: a joker's group is made only in some matches.
constexpr std::uint64_t kWarmingSeeds[] = {1, 7, 11};

// The first match of each, after the warming round, holds more at once than any match before it (balls,
// shadows, effects, compliments, routines, a chain's list, a record an hour long): the pools grow in play
// unless the match's load made room for its largest board.
constexpr PlayedMatch kLargerBoards[] = {{3, 101},  {3, 111},  {3, 114},  {3, 123},  {3, 124}, {3, 160},
                                         {5, 118},  {5, 140},  {5, 142},  {5, 145},  {7, 122}, {7, 149},
                                         {10, 117}, {11, 103}, {11, 105}, {11, 112}, {15, 118}};

}  // namespace frame_allocations
