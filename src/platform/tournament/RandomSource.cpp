#include "platform/tournament/RandomSource.h"

namespace eng {

std::int32_t RandomSource::RandomRange(std::int32_t min, std::int32_t max) {
  // The span is exact before its single rounding to float: rounding min and max apart could widen it
  // and let bounds beyond 2^24 reach max; the 64-bit truncation keeps spans over 2^31 defined.
  float span = static_cast<float>(static_cast<std::int64_t>(max) - min);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(RandomValue() * span));
}

std::uint64_t TakeSeed(RandomSource& source) {
  std::uint64_t seed = 0;
  for (int k = 0; k < kSeedDraws; ++k) {
    // A value below one scaled by 2^24 is a whole number below 2^24; a platform's values may carry
    // more bits than that, which are dropped alike everywhere.
    auto bits = static_cast<std::uint64_t>(source.RandomValue() * 0x1p24f);
    seed = (seed << 24) | (bits & 0xffffffu);
  }
  return seed;
}

}  // namespace eng
