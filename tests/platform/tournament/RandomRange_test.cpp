/*
 * Pins how a unit value becomes an integer in a range, how a seed is packed from unit values, and
 * how a seeded stream matches its generator. The range tests feed chosen values through a scripted
 * platform, so that each rounding case is exact and the number of draws can be counted. The other
 * tests compare against fixed numbers or a second generator with the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "platform/tournament/RandomSource.h"
#include "platform/tournament/SplitMix64.h"
#include "platform/tournament/TournamentPlatform.h"

namespace {

// Serves the values it is given, so the range rule can be checked value by value.
class ScriptedPlatform final : public eng::TournamentPlatform {
 public:
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t) override {}
  float RandomValue() override {
    // Counting the calls lets a test show that one range call uses exactly one value.
    ++draws;
    return value;
  }

  float value = 0;
  int draws = 0;
};

// The largest float below one, 1 - 2^-24, and so the value most likely to round a product up to
// the range's end.
const float kBelowOne = std::nextafter(1.0f, 0.0f);
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct RangeCase {
  std::int32_t min, max;
  float value;
  std::int32_t expected;
  const char* why;
};

// The rows fit min plus the span times the value, multiplied as floats and cut toward zero. From 5
// to 2 at 0.5 the product is -1.5, cut to -1, which gives 4. For the full range the span 2^32 - 1
// rounds to 2^32, the product is 2^32 - 256, and adding min gives 2147483392.
TEST(RandomRange, FollowsTheSinglePrecisionRule) {
  const RangeCase cases[] = {
      {0, 10, 0.0f, 0, "zero gives min"},
      {0, 10, kBelowOne, 9, "just below one stops at max - 1"},
      {3, 7, 0.5f, 5, "middle of the range"},
      {1, 2, kBelowOne, 1, "a one-wide range is always min"},
      {5, 5, 0.7f, 5, "min == max gives min"},
      {-5, -2, 0.0f, -5, "negative bounds, lowest"},
      {-5, -2, kBelowOne, -3, "negative bounds, highest"},
      {5, 2, 0.5f, 4, "a reversed range truncates toward zero, not down"},
      {5, 2, kBelowOne, 3, "a reversed range never reaches max"},
      {0, 10, 0.7f, 7, "0.7f x 10 rounds to 7 in single precision (6.9999999 in double)"},
      {0, 100000000, kBelowOne, 99999992, "the product of a large span rounds in single precision"},
      {16777217, 16777219, 0.75f, 16777218, "bounds beyond 2^24 are not rounded apart"},
      {kMin, kMax, 0.0f, kMin, "the full range starts at min"},
      {kMin, kMax, kBelowOne, 2147483392, "the full range stays below max"},
  };
  for (const RangeCase& c : cases) {
    ScriptedPlatform platform;
    platform.value = c.value;
    EXPECT_EQ(platform.RandomRange(c.min, c.max), c.expected) << c.why;
    // One draw even when min equals max. If some bounds took no value, every later draw of a
    // seeded match would shift.
    EXPECT_EQ(platform.draws, 1) << c.why;
  }
}

TEST(RandomRange, NeverLeavesTheRangeForAnyBounds) {
  eng::SplitMix64 bounds(7);
  ScriptedPlatform platform;
  for (int i = 0; i < 20000; ++i) {
    auto a = static_cast<std::int32_t>(bounds.Next());
    auto b = static_cast<std::int32_t>(bounds.Next() >> (bounds.Next() % 32));
    std::int32_t lo = std::min(a, b), hi = std::max(a, b);
    // Equal bounds leave no integer below hi, so the check on hi could not hold. The table covers
    // that case with 5 and 5.
    if (lo == hi) continue;
    for (float v : {0.0f, kBelowOne, bounds.NextUnit()}) {
      platform.value = v;
      std::int32_t drawn = platform.RandomRange(lo, hi);
      ASSERT_GE(drawn, lo) << lo << " " << hi << " v=" << v;
      ASSERT_LT(drawn, hi) << lo << " " << hi << " v=" << v;
    }
  }
}

// A stream's seed keeps 24 bits of each of its values, the first highest: the top eight bits of the
// first fall off the 64. Any platform's values in [0, 1) give a whole seed; the same values the same seed.
TEST(TakeSeed, PacksTwentyFourBitsOfEachValueFirstHighest) {
  class Sequence final : public eng::RandomSource {
   public:
    explicit Sequence(std::vector<float> values) : values_(std::move(values)) {}
    // at() throws past the end, so a reader that takes more values than a test supplies fails
    // loudly.
    float RandomValue() override { return values_.at(next_++); }
    std::size_t next_ = 0;

   private:
    std::vector<float> values_;
  };
  // The values scale to 0x800000, 0xffffff and 0x000001. Joined they make 72 bits, and dropping
  // the top eight leaves 0x0000ffffff000001. The fourth value is a spare that must stay unread.
  Sequence values({0.5f, kBelowOne, 0x1p-24f, 0.25f});
  EXPECT_EQ(eng::TakeSeed(values), 0x0000ffffff000001ULL);
  EXPECT_EQ(values.next_, static_cast<std::size_t>(eng::kSeedDraws));
  Sequence zeros({0, 0, 0});
  EXPECT_EQ(eng::TakeSeed(zeros), 0u);
}

TEST(RandomStream, IsTheSeededGeneratorsUnitValuesAndCountsThem) {
  eng::RandomStream stream(77);
  eng::SplitMix64 generator(77);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(stream.RandomValue(), generator.NextUnit()) << i;
  EXPECT_EQ(stream.Taken(), 100u);
  // Two separate streams with one seed must agree on ranges as well as on unit values.
  EXPECT_EQ(eng::RandomStream(5).RandomRange(0, 1000), eng::RandomStream(5).RandomRange(0, 1000));
}

}  // namespace
