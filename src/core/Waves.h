#pragma once
// Ball tokens and waves: reading a token, splitting an explicit wave, composing a random one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BallKinds.h"
#include "core/LevelData.h"
#include "platform/tournament/RandomSource.h"
#include "platform/tournament/SplitMix64.h"

namespace Brivel {

// The generator that orders the balls of a random wave, one per path. It is kept apart from the draws
// of chance so that shuffling spends none of them; seeded from the match (eng::MatchIdHash of its id),
// both players of a match meet the same order. The same seed gives the same sequence everywhere.
class WaveShuffle {
 public:
  explicit WaveShuffle(std::uint64_t seed) : generator_(seed) {}

  // Outside a match nothing needs to agree, so the clock serves.
  static WaveShuffle FromClock();

  std::uint64_t Next() { return generator_.Next(); }
  // Uniform in [0, bound); bound must be at least 1.
  std::uint64_t NextBelow(std::uint64_t bound);
  // Swaps each position from the last down to the second with a uniformly picked one at or before it.
  void Shuffle(std::vector<std::string>& tokens);

 private:
  eng::SplitMix64 generator_;
};

// What one token makes: a ball type, or none for a ball of the colour rule, and its ice layers.
struct BallToken {
  std::optional<BallType> type;
  int iceLayers = 0;  // 0 to 9

  friend bool operator==(const BallToken&, const BallToken&) = default;
};

// Why a token is invalid level data, or none when it is valid.
std::optional<std::string> TokenFault(std::string_view token);

// Reads one token; a token with a hyphen and no table type draws its colour from `draws` now.
// Throws std::invalid_argument for an invalid token, before any draw.
BallToken ReadToken(std::string_view token, eng::RandomSource& draws);

// How many tokens `listBalls` splits into (the appended "p" not counted), without splitting it.
std::size_t ExplicitWaveLength(std::string_view listBalls);

// Each of the wave readers below also comes in a form that fills a list in place of its old content
// (what it holds after a throw is unspecified): a path spawning wave after wave keeps one list.

// The tokens of an explicit wave, then "p". Throws std::invalid_argument when the list is only white
// space or holds an invalid token (two separators in a row make an empty one).
std::vector<std::string> ExplicitWave(std::string_view listBalls);
void ExplicitWave(std::string_view listBalls, std::vector<std::string>& tokens);

// Composes a random wave, then "p": resets the colour rule's `lastSphere`, draws the ball count and the
// ice layers from `draws` (the path's stream), and orders the balls with `shuffle`.
// Throws std::invalid_argument when ballTo < ballFrom or a count lies outside 0 to
// LevelLimits::kMaxBallsPerWave (core/LevelLoader.h), before any draw.
std::vector<std::string> RandomWave(const Attack& attack, eng::RandomSource& draws, int& lastSphere,
                                    WaveShuffle& shuffle);
void RandomWave(const Attack& attack, eng::RandomSource& draws, int& lastSphere, WaveShuffle& shuffle,
                std::vector<std::string>& tokens);

// The token list of a wave as its path spawns it: explicit or random.
std::vector<std::string> WaveTokens(const Attack& attack, eng::RandomSource& draws, int& lastSphere,
                                    WaveShuffle& shuffle);
void WaveTokens(const Attack& attack, eng::RandomSource& draws, int& lastSphere, WaveShuffle& shuffle,
                std::vector<std::string>& tokens);

}  // namespace Brivel
