/*
 * Checks how an attack's description becomes the list of ball tokens fed to a path, and how a
 * single token becomes a ball. The shared random source is swapped for a fixed script, so each
 * test knows which value feeds which draw and can count the draws made. Colour and size draws come
 * from that source, while the order of a random wave comes from a separately seeded shuffle. Tests
 * that don't fix the order therefore compare sorted tokens. Refused input must throw before it
 * consumes a draw or changes the last colour.
 */
#include "core/Waves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/LevelLoader.h"
#include "platform/tournament/TournamentPlatform.h"

namespace Brivel {
namespace {

using Tokens = std::vector<std::string>;

// The shared random source, replaced by a script of values; installed while it lives.
class ScriptedPlatform : public eng::TournamentPlatform {
 public:
  // Registers itself as the process-wide instance on construction. The destructor resets that to
  // null rather than to an earlier instance, so nested scripts don't restore each other.
  explicit ScriptedPlatform(std::vector<float> values) : values_(std::move(values)) { SetInstance(this); }
  ~ScriptedPlatform() override { SetInstance(nullptr); }

  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t) override {}
  float RandomValue() override {
    // A draw too many fails loudly here; a draw too few shows only when a test compares draws()
    // with the script's length.
    if (draws_ == values_.size()) throw std::logic_error("the scripted random values are used up");
    return values_[draws_++];
  }
  std::size_t draws() const { return draws_; }

 private:
  std::vector<float> values_;
  std::size_t draws_ = 0;
};

Tokens Sorted(Tokens tokens) {
  std::sort(tokens.begin(), tokens.end());
  return tokens;
}

// ---- Reading one token ----

struct TokenCase {
  const char* token;
  // Its size doubles as the expected draw count, so an empty script asserts that the token is read
  // without randomness.
  std::vector<float> script;  // what the shared source gives, one value per expected draw
  BallToken ball;
};

const TokenCase kTokenCases[] = {
    {"12", {}, {BallType::Sphere1, 0}},  // only the first character names the type
    {"5", {}, {BallType::Sphere5, 0}},
    {"p3", {}, {BallType::Pusher, 0}},
    {"b", {}, {BallType::Black, 0}},
    {"3i2", {}, {BallType::Sphere3, 2}},
    {"3i0", {}, {BallType::Sphere3, 0}},
    {"3i12", {}, {BallType::Sphere3, 1}},  // one digit right after the first "i"
    {"i2", {}, {std::nullopt, 2}},         // a colour-rule ball
    {"h", {}, {BallType::Hidden, 0}},
    {"hi1", {}, {BallType::Hidden, 1}},
    {"x", {}, {std::nullopt, 0}},
    {"i9", {}, {std::nullopt, 9}},
    {"-", {0.7f}, {BallType::Sphere4, 0}},    // R(0, 5) = 3
    {"-i3", {0.1f}, {BallType::Sphere1, 3}},  // R(0, 5) = 0
    {"x-", {0.99f}, {BallType::Sphere5, 0}},  // a hyphen anywhere
    {"2-", {}, {BallType::Sphere2, 0}},       // the table wins over the hyphen
};

class TokenReading : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenReading, GivesTypeAndIceAndDrawsOnlyForAHyphen) {
  const auto& c = GetParam();
  ScriptedPlatform platform(c.script);
  EXPECT_EQ(ReadToken(c.token, platform), c.ball);
  EXPECT_EQ(platform.draws(), c.script.size());
}

std::string TokenCaseName(const testing::TestParamInfo<TokenCase>& info) {
  std::string name = "Token_";
  // GoogleTest allows only letters, digits and underscores in a parameter name, so "-i3" becomes
  // "Token_Hypheni3". Tokens in the table must stay distinct, since duplicate names are rejected.
  for (char c : std::string(info.param.token)) name += c == '-' ? "Hyphen" : std::string(1, c);
  return name;
}

INSTANTIATE_TEST_SUITE_P(Waves, TokenReading, testing::ValuesIn(kTokenCases), TokenCaseName);

TEST(TokenReading, InvalidTokensAreRefusedBeforeAnyDraw) {
  for (const char* token : {"", "3i", "ix", "i", "3i2i", "-ix"}) {
    SCOPED_TRACE(token);
    // One value is on offer so that a premature draw would be counted instead of ending the
    // script. "-ix" is the case that matters: it has a hyphen, so reading it before checking it
    // would draw.
    ScriptedPlatform platform({0.5f});
    EXPECT_TRUE(TokenFault(token).has_value());
    EXPECT_THROW(ReadToken(token, platform), std::invalid_argument);
    EXPECT_EQ(platform.draws(), 0u);
  }
}

// ---- Explicit waves ----

struct ExplicitCase {
  const char* listBalls;
  Tokens tokens;
};

// White space at either end is dropped, but inside the list each single character separates, so
// "1\n2\r\n" gives two tokens.
const ExplicitCase kExplicitCases[] = {
    {"1 2 3", {"1", "2", "3", "p"}},         {"  5 5  ", {"5", "5", "p"}}, {"\t1\n2\r\n", {"1", "2", "p"}},
    {"1 p 2", {"1", "p", "2", "p"}},  // a pusher inside the list, and the wave's own at the end
    {"-i3 hi1 x", {"-i3", "hi1", "x", "p"}},
};

TEST(ExplicitWave, SplitsAtEachWhiteSpaceAndEndsWithAPusher) {
  for (const auto& c : kExplicitCases) {
    SCOPED_TRACE(c.listBalls);
    EXPECT_EQ(ExplicitWave(c.listBalls), c.tokens);
    // The length leaves out only the pusher added at the end: "1 p 2" counts 3, its own pusher
    // included.
    EXPECT_EQ(ExplicitWaveLength(c.listBalls), c.tokens.size() - 1);
  }
}

TEST(ExplicitWave, RefusesEmptyTokensWhiteSpaceOnlyAndInvalidTokens) {
  struct Bad {
    const char* listBalls;
    const char* fault;
  };
  // Tokens are numbered from 1 in the message. Two separators in a row enclose an empty token, so
  // "1  2" splits into "1", "" and "2" and the fault names token 2.
  for (const auto& c : {Bad{"1  2", "token 2 \"\""}, Bad{"1\t 2", "token 2 \"\""}, Bad{"   ", "white space"},
                        Bad{"1 3i 2", "token 2 \"3i\""}}) {
    SCOPED_TRACE(c.listBalls);
    try {
      ExplicitWave(c.listBalls);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
    }
  }
}

TEST(ExplicitWave, LeavesTheColourRuleAndTheSharedSourceAlone) {
  ScriptedPlatform platform({});
  WaveShuffle shuffle(1);
  int lastSphere = 3;
  // The ball range is set on purpose: with an explicit list it must be ignored, and the empty
  // script turns any draw into an exception.
  Attack wave{.listBalls = "1 2", .ballFrom = 4, .ballTo = 9};
  EXPECT_EQ(WaveTokens(wave, platform, lastSphere, shuffle), (Tokens{"1", "2", "p"}));
  EXPECT_EQ(lastSphere, 3);
  EXPECT_EQ(platform.draws(), 0u);
}

// A path keeps one list for all its waves: filling it leaves nothing of the wave before.
TEST(WaveTokens, FillingAListReplacesWhatItHeld) {
  const Attack waves[] = {{.listBalls = "1 2"}, {.ballFrom = 3, .ballTo = 3, .numHidden = 1}};
  for (const Attack& wave : waves) {
    SCOPED_TRACE(wave.listBalls);
    // Each call advances its source and its shuffle, so the two calls need separate but identical
    // ones for their results to be comparable.
    ScriptedPlatform first({0.5f, 0.5f}), second({0.5f, 0.5f});
    WaveShuffle firstShuffle(7), secondShuffle(7);
    int firstLast = 0, secondLast = 0;
    // Longer than either result (3 and 4 tokens), so leftovers at the tail would show.
    Tokens kept = {"5", "5", "5", "5", "5", "5", "p"};
    WaveTokens(wave, second, secondLast, secondShuffle, kept);
    EXPECT_EQ(kept, WaveTokens(wave, first, firstLast, firstShuffle));
    EXPECT_EQ(secondLast, firstLast);
  }
}

// ---- Random waves ----

TEST(RandomWave, DrawsColourResetThenCountThenIceDigits) {
  // lastSphere = R(0, 5) = 4; count = R(5, 6) = 5; the ice digit is (1, 2, 3)[R(0, 3) = 1].
  ScriptedPlatform platform({0.9f, 0.3f, 0.5f});
  WaveShuffle shuffle(7);
  int lastSphere = 0;
  // The count of 5 includes the special balls: one hidden, one black and one iced leave two plain
  // hyphens.
  Attack wave{.ballFrom = 5, .ballTo = 5, .numHidden = 1, .numBlack = 1, .numIce = 1};

  auto tokens = WaveTokens(wave, platform, lastSphere, shuffle);

  EXPECT_EQ(platform.draws(), 3u);
  EXPECT_EQ(lastSphere, 4);
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens.back(), "p");
  EXPECT_EQ(Sorted({tokens.begin(), tokens.end() - 1}), (Tokens{"-", "-", "b", "h", "i2"}));
}

TEST(RandomWave, CountReachesBothEndsOfItsRange) {
  // The count is drawn from R(2, 7), whose upper end is excluded: 0.0 gives 2, and 0.99 gives 2 +
  // 4.95, cut to 6.
  for (auto [value, hyphens] : {std::pair{0.0f, 2u}, std::pair{0.99f, 6u}}) {
    ScriptedPlatform platform({0.0f, value});
    WaveShuffle shuffle(7);
    int lastSphere = 0;
    Tokens expected(hyphens, "-");
    expected.push_back("p");
    EXPECT_EQ(RandomWave({.ballFrom = 2, .ballTo = 6}, platform, lastSphere, shuffle), expected);
  }
}

TEST(RandomWave, EachIcedBallDrawsItsOwnLayerCount) {
  // The first two values go to the colour and the count. The rest pick from three ice digits: 0.0,
  // 0.4 and 0.8 times 3 give indexes 0, 1 and 2, hence i1, i2 and i3.
  ScriptedPlatform platform({0.0f, 0.0f, 0.0f, 0.4f, 0.8f});
  WaveShuffle shuffle(7);
  int lastSphere = 0;
  auto tokens = RandomWave({.numIce = 3}, platform, lastSphere, shuffle);
  EXPECT_EQ(platform.draws(), 5u);
  EXPECT_EQ(Sorted(tokens), (Tokens{"i1", "i2", "i3", "p"}));
}

TEST(RandomWave, SpecialBallsBeyondTheCountAreAllKept) {
  ScriptedPlatform platform({0.5f, 0.5f});
  WaveShuffle shuffle(7);
  int lastSphere = 0;
  auto tokens = RandomWave({.ballFrom = 2, .ballTo = 2, .numHidden = 3}, platform, lastSphere, shuffle);
  // A drawn count of 2 neither trims the three hidden balls nor adds hyphens. Equal tokens make
  // the shuffled order irrelevant, so no sorting is needed.
  EXPECT_EQ(tokens, (Tokens{"h", "h", "h", "p"}));
}

TEST(RandomWave, RefusesBallToBelowBallFromAndCountsBeyondTheLimitsBeforeAnyDraw) {
  const int most = LevelLimits::kMaxBallsPerWave;
  const Attack refused[] = {
      {.ballFrom = 5, .ballTo = 4},
      {.ballFrom = 0, .ballTo = INT_MAX},  // ballTo + 1 would overflow
      {.ballFrom = 0, .ballTo = most + 1},
      {.ballFrom = -1, .ballTo = 3},
      {.numHidden = 10'000'000},
      {.numBlack = most + 1},
      {.numIce = -5},
  };
  for (const Attack& wave : refused) {
    ScriptedPlatform platform({0.5f, 0.5f});
    WaveShuffle shuffle(7);
    // A non-zero start value reveals a colour reset that happens before the wave is checked.
    int lastSphere = 3;
    EXPECT_THROW(RandomWave(wave, platform, lastSphere, shuffle), std::invalid_argument)
        << wave.ballTo << " " << wave.numHidden;
    EXPECT_EQ(platform.draws(), 0u);
    EXPECT_EQ(lastSphere, 3);
  }
}

TEST(RandomWave, OrderComesFromTheShuffleSeedAlone) {
  Attack wave{.ballFrom = 12, .ballTo = 12, .numHidden = 3, .numBlack = 3};
  // Rebuilds the source, shuffle and last colour for each call, so the seed is the only thing that
  // differs between results.
  auto compose = [&](std::uint64_t seed) {
    ScriptedPlatform platform({0.5f, 0.5f});
    WaveShuffle shuffle(seed);
    int lastSphere = 0;
    return RandomWave(wave, platform, lastSphere, shuffle);
  };
  EXPECT_EQ(compose(42), compose(42));
  // Twelve balls of which three are hidden and three black have 18480 distinct orders, so two
  // seeds can in principle agree. This holds for the chosen pair, not for every pair.
  EXPECT_NE(compose(42), compose(43));
}

// ---- The shuffle generator ----

TEST(WaveShuffle, MatchesTheReferenceSequence) {
  // Replays and the two players of a match depend on this exact sequence.
  WaveShuffle generator(0);
  // Each call advances the state, so the three values must be checked in this order.
  EXPECT_EQ(generator.Next(), 0xe220a8397b1dcdafull);
  EXPECT_EQ(generator.Next(), 0x6e789e6aa1b965f4ull);
  EXPECT_EQ(generator.Next(), 0x06c45d188009454full);
}

TEST(WaveShuffle, GivesEveryPermutationAboutEquallyOften) {
  WaveShuffle shuffle(2024);
  std::map<Tokens, int> seen;
  constexpr int kRounds = 6000;
  for (int round = 0; round < kRounds; ++round) {
    Tokens tokens{"a", "b", "c"};
    shuffle.Shuffle(tokens);
    ++seen[tokens];
  }
  // A permutation that never occurs has no entry in the map, so the loop below could not notice
  // it.
  ASSERT_EQ(seen.size(), 6u);
  // Each of the 6 orders is expected 1000 times, give or take 200. The spread of a fair shuffle is
  // about 29, and the fixed seed makes the outcome repeatable.
  for (const auto& [order, times] : seen) EXPECT_NEAR(times, kRounds / 6, kRounds / 30);
}

TEST(WaveShuffle, ShufflesIntoAPermutation) {
  WaveShuffle shuffle(5);
  // Repeated hyphens make the sorted comparison check how often each token occurs, not just which
  // ones do.
  Tokens tokens{"1", "2", "3", "h", "b", "i1", "-", "-", "-"};
  auto before = Sorted(tokens);
  shuffle.Shuffle(tokens);
  EXPECT_EQ(Sorted(tokens), before);
  Tokens empty;
  shuffle.Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(WaveShuffle, BoundedDrawStaysBelowItsBoundAndRefusesZero) {
  WaveShuffle generator(9);
  // The bounds run from 1, which leaves only 0 as a result, to the largest 64-bit value, where
  // careless arithmetic would overflow.
  for (std::uint64_t bound : {1ull, 2ull, 7ull, 1ull << 63, ~0ull}) {
    for (int k = 0; k < 100; ++k) EXPECT_LT(generator.NextBelow(bound), bound);
  }
  EXPECT_THROW(generator.NextBelow(0), std::invalid_argument);
}

}  // namespace
}  // namespace Brivel
