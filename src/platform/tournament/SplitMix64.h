#pragma once
// The generator of a match's shared sequence: fully specified, so every machine draws the same values.
#include <cstdint>

namespace eng {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // The top 24 bits scaled by 2^-24: exactly representable as a float, and always below 1.
  float NextUnit() { return static_cast<float>(Next() >> 40) * 0x1p-24f; }

 private:
  std::uint64_t state_;
};

}  // namespace eng
