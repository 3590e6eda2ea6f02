#pragma once
// A source of uniform values in [0, 1) and the one rule that turns a value into a whole number of a range.
#include <cstdint>

#include "platform/tournament/SplitMix64.h"

namespace eng {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1).
  virtual float RandomValue() = 0;
  // min + RandomValue() x (max - min), in single precision, truncated toward zero: one value drawn.
  std::int32_t RandomRange(std::int32_t min, std::int32_t max);
};

// A stream of its own, fully specified by its seed, so every machine draws the same values from it.
class RandomStream final : public RandomSource {
 public:
  explicit RandomStream(std::uint64_t seed = 0) : generator_(seed) {}
  float RandomValue() override {
    ++taken_;
    return generator_.NextUnit();
  }
  std::uint64_t Taken() const { return taken_; }

 private:
  SplitMix64 generator_;
  std::uint64_t taken_ = 0;
};

// The seed of a new stream, from kSeedDraws values of `source`: 24 bits of each, the first highest.
inline constexpr int kSeedDraws = 3;
std::uint64_t TakeSeed(RandomSource& source);

}  // namespace eng
