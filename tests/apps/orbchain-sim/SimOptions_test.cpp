/*
 * Tests the simulator's argument parser: the options it fills from good arguments and the
 * UsageError it throws for bad ones. The level range and the boosters stay text, passed on unread,
 * while the seed and the time limit are parsed and checked for range.
 */
#include "orbchain-sim/SimOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim {
namespace {

using Args = std::vector<std::string>;

TEST(SimOptions, TakesTheLevelRangeAsTextForThePlatformAndDefaultsTheRest) {
  // The seed is the largest 64-bit value, 2^64 - 1, which a signed or floating-point parse would
  // not keep.
  SimOptions options = ParseArguments({"--min-level", "3", "--max-level", "7", "--seed", "18446744073709551615"});
  EXPECT_EQ(options.minLevel, "3");
  EXPECT_EQ(options.maxLevel, "7");
  EXPECT_EQ(options.boosters, "4");
  EXPECT_EQ(options.seed, 18446744073709551615ull);
  EXPECT_EQ(options.bot, BotKind::Greedy);
  EXPECT_FALSE(options.checkInvariants);

  // A single --level fills both ends of the range.
  options =
      ParseArguments({"--level", "abc", "--seed", "0", "--bot", "none", "--check-invariants", "--max-seconds", "2.5"});
  EXPECT_EQ(options.minLevel, "abc");  // the game refuses it, not the parser
  EXPECT_EQ(options.maxLevel, "abc");
  EXPECT_EQ(options.bot, BotKind::None);
  EXPECT_TRUE(options.checkInvariants);
  EXPECT_EQ(options.maxSeconds, 2.5);
}

struct BadArgs {
  Args args;
  const char* says;  // part of the message
};

TEST(SimOptions, RefusesWhatItDoesNotTakeAndSaysWhy) {
  // 18446744073709551616 is one above the largest seed and must be refused, not wrapped to 0.
  // "nan" compares false with every number, so a test for <= 0 alone would let it through.
  const BadArgs cases[] = {
      {{}, "--seed is required"},
      {{"--level", "1"}, "--seed is required"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "unsigned 64-bit"},
      {{"--seed", "18446744073709551616"}, "unsigned 64-bit"},
      {{"--seed", "12x"}, "unsigned 64-bit"},
      {{"--seed", "1", "--seed", "2"}, "given twice"},
      {{"--seed", "1", "--frobnicate"}, "unknown argument \"--frobnicate\""},
      {{"--seed", "1", "--level", "2", "--min-level", "1"}, "exclude each other"},
      {{"--seed", "1", "--min-level", "1"}, "go together"},
      {{"--seed", "1", "--bot", "clever"}, "greedy, random or none"},
      {{"--seed", "1", "--max-seconds", "0"}, "above 0"},
      {{"--seed", "1", "--max-seconds", "nan"}, "above 0"},
      {{"--seed", "1", "--record", ""}, "non-empty"},
      {{"--replay", "r.txt", "--seed", "1"}, "--seed does not go with --replay"},
      {{"--replay", "r.txt", "--bot", "random"}, "--bot does not go with --replay"},
  };
  for (const BadArgs& c : cases) {
    try {
      ParseArguments(c.args);
      // Reached only when nothing was thrown; the loop still goes on to the other cases.
      ADD_FAILURE() << "accepted: " << testing::PrintToString(c.args);
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
          << testing::PrintToString(c.args) << " -> " << error.what();
    }
  }
}

}  // namespace
}  // namespace sim
