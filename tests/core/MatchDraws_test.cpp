/*
 * Checks that the random streams of a match are seeded from one shared source and then run
 * independently. A platform double replays a seeded stream and counts what is taken, so two
 * doubles built with one seed must lead to identical match streams. Tests begin the draws on such
 * a double, take values in differing orders and amounts, and compare them or the count. The
 * streams are static state reached through MatchDraws, so the fixture resets them after each test.
 */
#include "core/MatchDraws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tournament/RandomSource.h"
#include "platform/tournament/TournamentPlatform.h"

namespace Brivel {
namespace {

// The shared source: the values of a seeded stream, each one counted.
class CountingPlatform final : public eng::TournamentPlatform {
 public:
  // Installing itself here lets a test reach this source without calling Begin. With several
  // alive, the last one built is the installed one.
  explicit CountingPlatform(std::uint64_t seed) : values_(seed) { SetInstance(this); }
  ~CountingPlatform() override { SetInstance(nullptr); }
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t) override {}
  float RandomValue() override {
    ++draws;
    return values_.RandomValue();
  }
  int draws = 0;

 private:
  eng::RandomStream values_;
};

std::vector<float> Take(eng::RandomSource& stream, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(stream.RandomValue());
  return values;
}

class MatchDrawsTest : public ::testing::Test {
 protected:
  ~MatchDrawsTest() override { MatchDraws::Reset(); }
};

TEST_F(MatchDrawsTest, BeginTakesEverySeedFromTheSharedSourceInAFixedOrder) {
  CountingPlatform shared(5);
  MatchDraws::Begin(shared);
  EXPECT_EQ(shared.draws, MatchDraws::kSharedDraws);
  EXPECT_EQ(MatchDraws::kSharedDraws, 12);

  // The same values, taken by hand in the order chain 0, chain 1, cannon, specials.
  CountingPlatform again(5);
  std::vector<std::uint64_t> seeds;
  // TakeSeed advances the source, so the order of this loop is what is tested: a stream seeded out
  // of turn would get another's seed and fail below.
  for (int k = 0; k < MatchDraws::kStreams; ++k) seeds.push_back(eng::TakeSeed(again));
  eng::RandomSource* streams[] = {&MatchDraws::Chain(0), &MatchDraws::Chain(1), &MatchDraws::Cannon(),
                                  &MatchDraws::Specials()};
  for (int k = 0; k < MatchDraws::kStreams; ++k) {
    eng::RandomStream expected(seeds[static_cast<std::size_t>(k)]);
    EXPECT_EQ(Take(*streams[k], 20), Take(expected, 20)) << "stream " << k;
  }
  // By now 80 values have been taken from the four streams, and the shared count must still be 12.
  EXPECT_EQ(shared.draws, MatchDraws::kSharedDraws) << "no stream draws from the shared source later";
}

// What one consumer takes never moves what another meets: the n-th value of each stream stays its own.
TEST_F(MatchDrawsTest, DrawingFromOneStreamLeavesTheOthersWhereTheyWere) {
  CountingPlatform first(9);
  MatchDraws::Begin(first);
  std::vector<float> chain = Take(MatchDraws::Chain(0), 10);
  std::vector<float> cannon = Take(MatchDraws::Cannon(), 10);

  CountingPlatform second(9);
  MatchDraws::Begin(second);
  // Were the sequence shared, chain 0 would now start 53 values late (37 + 5 + 11).
  Take(MatchDraws::Cannon(), 37);
  Take(MatchDraws::Specials(), 5);
  Take(MatchDraws::Chain(1), 11);
  EXPECT_EQ(Take(MatchDraws::Chain(0), 10), chain);
  // Chain 0 and the cannon are compared from their first value, so each comparison needs a fresh
  // Begin on the same seed.
  CountingPlatform third(9);
  MatchDraws::Begin(third);
  Take(MatchDraws::Chain(0), 300);
  EXPECT_EQ(Take(MatchDraws::Cannon(), 10), cannon);
}

TEST_F(MatchDrawsTest, EveryStreamIsItsOwnAndTheMusicTakesNoSharedValue) {
  CountingPlatform shared(11);
  MatchDraws::Begin(shared);
  std::vector<std::vector<float>> heads = {Take(MatchDraws::Chain(0), 4), Take(MatchDraws::Chain(1), 4),
                                           Take(MatchDraws::Cannon(), 4), Take(MatchDraws::Specials(), 4)};
  for (std::size_t a = 0; a < heads.size(); ++a)
    for (std::size_t b = a + 1; b < heads.size(); ++b) EXPECT_NE(heads[a], heads[b]) << a << " " << b;
  Take(MatchDraws::Music(), 3);
  EXPECT_EQ(shared.draws, MatchDraws::kSharedDraws);
  EXPECT_THROW(MatchDraws::Chain(2), std::out_of_range);
}

TEST_F(MatchDrawsTest, WithoutABeginTheFirstStreamAskedForBeginsFromTheInstalledPlatform) {
  CountingPlatform shared(3);
  // Drops any streams already begun, so that the next request has to begin them.
  MatchDraws::Reset();
  std::vector<float> lazily = Take(MatchDraws::Specials(), 5);
  // Asking for one stream seeds them all: the full count is taken, not just the share of the
  // specials.
  EXPECT_EQ(shared.draws, MatchDraws::kSharedDraws);

  CountingPlatform again(3);
  MatchDraws::Begin(again);
  EXPECT_EQ(Take(MatchDraws::Specials(), 5), lazily);
}

TEST_F(MatchDrawsTest, AnObserverHearsEachValueWithItsStreamAndCount) {
  CountingPlatform shared(2);
  MatchDraws::Begin(shared);
  std::vector<std::string> heard;
  MatchDraws::Observe([&heard](std::string_view stream, std::uint64_t count, float) {
    heard.push_back(std::string(stream) + " " + std::to_string(count));
  });
  MatchDraws::Cannon().RandomValue();
  // A range draw counts as one value, heard as "cannon 2".
  MatchDraws::Cannon().RandomRange(0, 5);
  MatchDraws::Chain(1).RandomValue();
  MatchDraws::Specials().RandomValue();
  MatchDraws::Music().RandomValue();
  // The observer holds a reference to the local list, so it is removed before that list goes out
  // of scope.
  MatchDraws::Observe(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"cannon 1", "cannon 2", "chain1 1", "specials 1"}));
}

}  // namespace
}  // namespace Brivel
