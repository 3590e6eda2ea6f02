/*
 * Turns the description of a wave into a list of ball tokens closed by "p", and a single token
 * into a ball type with ice layers. WaveTokens sends an attack either to ExplicitWave, which
 * splits and checks the level's text, or to RandomWave, which lays out blocks of tokens by count
 * and then shuffles them. The caller owns both generators and lastSphere, and they carry over from
 * wave to wave, so the order and number of draws here are part of the result for a given seed.
 */
#include "core/Waves.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "core/LevelLoader.h"

namespace Brivel {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";

// Random waves ice a ball with one of these layer counts.
constexpr std::array<int, 3> kRandomIceLayers = {1, 2, 3};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  auto first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

// Every single white-space character ends a token, so two in a row leave an empty one between them.
// Room for the closing "p" too, so that a wave's list is one allocation.
void SplitAtEachWhiteSpace(std::string_view text, std::vector<std::string>& pieces) {
  pieces.reserve(ExplicitWaveLength(text) + 1);
  std::size_t start = 0;
  for (;;) {
    auto end = text.find_first_of(kWhiteSpace, start);
    // On the last piece end is npos, so the length is huge and substr cuts it at the end of the
    // text.
    pieces.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// Relies on TokenFault having passed the token: the character after the first "i" must exist and
// be a digit. "bi3" gives 3, and a token without "i" gives 0.
int IceLayers(std::string_view token) {
  auto ice = token.find('i');
  return ice == std::string_view::npos ? 0 : token[ice + 1] - '0';
}

// Only the first character is compared, and the earliest table entry that starts with it wins.
std::optional<BallType> TableType(char first) {
  for (std::size_t i = 0; i < Const::ballTypeStrings.size(); ++i) {
    if (Const::ballTypeStrings[i].front() == first) return Const::ballTypes[i];
  }
  return std::nullopt;
}

BallType UniformColor(eng::RandomSource& draws) {
  return static_cast<BallType>(static_cast<int>(BallType::Sphere1) + draws.RandomRange(0, kColorCount));
}

// A wave's counts come from level data; beyond the level limits they would cost memory and time without
// bound (and ballTo + 1 would overflow).
void CheckCounts(const Attack& attack) {
  const std::pair<const char*, int> counts[] = {{"ballFrom", attack.ballFrom},
                                                {"ballTo", attack.ballTo},
                                                {"numHidden", attack.numHidden},
                                                {"numBlack", attack.numBlack},
                                                {"numIce", attack.numIce}};
  for (auto [name, count] : counts) {
    if (count < 0 || count > LevelLimits::kMaxBallsPerWave) {
      throw std::invalid_argument("random wave: " + std::string(name) + " (" + std::to_string(count) +
                                  ") is not from 0 to " + std::to_string(LevelLimits::kMaxBallsPerWave));
    }
  }
}

// A negative number of copies adds nothing, which RandomWave relies on for its filler.
void AppendCopies(std::vector<std::string>& tokens, int copies, const std::string& token) {
  for (int k = 0; k < copies; ++k) tokens.push_back(token);
}

}  // namespace

WaveShuffle WaveShuffle::FromClock() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  return WaveShuffle(static_cast<std::uint64_t>(ticks));
}

// Unsigned wrap-around makes the threshold equal to 2^64 mod bound. For bound 3 it is 1, so only
// the value 0 is drawn again and the remaining values split evenly over 0, 1 and 2. A power of two
// gives threshold 0 and never redraws.
std::uint64_t WaveShuffle::NextBelow(std::uint64_t bound) {
  if (bound == 0) throw std::invalid_argument("WaveShuffle::NextBelow: the bound must be at least 1");
  // Values below the threshold would make the low residues more likely; draw again instead.
  std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    std::uint64_t value = Next();
    if (value >= threshold) return value % bound;
  }
}

void WaveShuffle::Shuffle(std::vector<std::string>& tokens) {
  // The pick may be the position itself, which leaves that token in place. A list of n tokens
  // takes n - 1 picks, and an empty or single-token list leaves the generator untouched.
  for (std::size_t k = tokens.size(); k >= 2; --k) {
    std::swap(tokens[NextBelow(k)], tokens[k - 1]);
  }
}

std::optional<std::string> TokenFault(std::string_view token) {
  if (token.empty()) return "empty token (two separators in a row?)";
  // Must come before the lookup below: once the last character is known not to be "i", the index
  // after the first "i" is inside the token.
  if (token.back() == 'i') return "ends in \"i\" (the ice layer digit is missing)";
  auto ice = token.find('i');
  if (ice != std::string_view::npos && !IsDigit(token[ice + 1])) {
    return "the character after its first \"i\" is not a decimal digit";
  }
  return std::nullopt;
}

BallToken ReadToken(std::string_view token, eng::RandomSource& draws) {
  if (auto fault = TokenFault(token)) {
    throw std::invalid_argument("invalid ball token \"" + std::string(token) + "\": " + *fault);
  }
  BallToken ball{TableType(token.front()), IceLayers(token)};
  // The table type wins over a hyphen, and the hyphen counts anywhere in the token. With neither,
  // the type stays empty and nothing is drawn.
  if (!ball.type && token.find('-') != std::string_view::npos) ball.type = UniformColor(draws);
  return ball;
}

// Must agree with SplitAtEachWhiteSpace, which reserves by it: " a b " has one inner separator and
// gives 2, while two spaces between a and b give 3, the middle token being empty.
std::size_t ExplicitWaveLength(std::string_view listBalls) {
  auto trimmed = Trim(listBalls);
  if (trimmed.empty()) return 0;
  auto separators = std::count_if(trimmed.begin(), trimmed.end(),
                                  [](char c) { return kWhiteSpace.find(c) != std::string_view::npos; });
  return static_cast<std::size_t>(separators) + 1;
}

void ExplicitWave(std::string_view listBalls, std::vector<std::string>& tokens) {
  tokens.clear();
  auto trimmed = Trim(listBalls);
  if (trimmed.empty()) {
    throw std::invalid_argument("the ball list is empty or only white space, which is no explicit wave");
  }
  SplitAtEachWhiteSpace(trimmed, tokens);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (auto fault = TokenFault(tokens[k])) {
      throw std::invalid_argument("token " + std::to_string(k + 1) + " \"" + tokens[k] + "\": " + *fault);
    }
  }
  // Added after the check, so the closing token is not validated and does not shift the positions
  // named in errors.
  tokens.emplace_back("p");
}

std::vector<std::string> ExplicitWave(std::string_view listBalls) {
  std::vector<std::string> tokens;
  ExplicitWave(listBalls, tokens);
  return tokens;
}

void RandomWave(const Attack& attack, eng::RandomSource& draws, int& lastSphere, WaveShuffle& shuffle,
                std::vector<std::string>& tokens) {
  tokens.clear();
  CheckCounts(attack);
  if (attack.ballTo < attack.ballFrom) {
    throw std::invalid_argument("random wave: ballTo (" + std::to_string(attack.ballTo) + ") is less than ballFrom (" +
                                std::to_string(attack.ballFrom) + ")");
  }
  // The stream is spent in a fixed order: this colour, then the ball count, then one draw per iced
  // ball. Reordering them would change the waves a seed produces.
  lastSphere = draws.RandomRange(0, kColorCount);
  int count = draws.RandomRange(attack.ballFrom, attack.ballTo + 1);

  // The special balls alone can outnumber the drawn count: with count 5 and 3 hidden, 2 black and
  // 2 iced, 7 tokens are made, so the larger figure is reserved, plus one for "p".
  tokens.reserve(static_cast<std::size_t>(std::max(count, attack.numHidden + attack.numBlack + attack.numIce)) + 1);
  AppendCopies(tokens, attack.numHidden, "h");
  AppendCopies(tokens, attack.numBlack, "b");
  for (int k = 0; k < attack.numIce; ++k)
    tokens.push_back("i" + std::to_string(kRandomIceLayers[draws.RandomRange(0, 3)]));
  // Fills up to the drawn count: 10 balls with 2 hidden, 1 black and 3 iced leave 4 plain ones.
  AppendCopies(tokens, count - attack.numHidden - attack.numBlack - attack.numIce, "-");

  // Shuffling comes before "p" is added, so that token stays last.
  shuffle.Shuffle(tokens);
  tokens.emplace_back("p");
}

std::vector<std::string> RandomWave(const Attack& attack, eng::RandomSource& draws, int& lastSphere,
                                    WaveShuffle& shuffle) {
  std::vector<std::string> tokens;
  RandomWave(attack, draws, lastSphere, shuffle, tokens);
  return tokens;
}

// An explicit wave leaves draws, lastSphere and shuffle as they were; only a random one advances
// them.
void WaveTokens(const Attack& attack, eng::RandomSource& draws, int& lastSphere, WaveShuffle& shuffle,
                std::vector<std::string>& tokens) {
  if (attack.IsRandom())
    RandomWave(attack, draws, lastSphere, shuffle, tokens);
  else
    ExplicitWave(attack.listBalls, tokens);
}

std::vector<std::string> WaveTokens(const Attack& attack, eng::RandomSource& draws, int& lastSphere,
                                    WaveShuffle& shuffle) {
  std::vector<std::string> tokens;
  WaveTokens(attack, draws, lastSphere, shuffle, tokens);
  return tokens;
}

}  // namespace Brivel
