#pragma once
// A hash of the gameplay state folded in after every frame, so that two runs compare beyond their score.
#include <cstdint>
#include <string>

namespace eng {
class World;
}

namespace host {

// FNV-1a, 64 bits, over values taken byte by byte from the low end, so every machine gets the same.
class Fnv1a64 {
 public:
  void Byte(std::uint8_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001b3ULL;
  }
  // Written out byte by byte: the compiler keeps a loop here, which costs twice the hashing itself.
  void U32(std::uint32_t value) {
    Byte(static_cast<std::uint8_t>(value));
    Byte(static_cast<std::uint8_t>(value >> 8));
    Byte(static_cast<std::uint8_t>(value >> 16));
    Byte(static_cast<std::uint8_t>(value >> 24));
  }
  void U64(std::uint64_t value) {
    U32(static_cast<std::uint32_t>(value));
    U32(static_cast<std::uint32_t>(value >> 32));
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void Float(float value);
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Per frame: the frame number and, once the level has started, the motion states and the pause flag, the score, each
// path's list (length, then every ball's type, status, path index and position bits), then in creation order the balls
// on no path: the cannon's, flying and exploding ones, and the runners.
class StateChecksum {
 public:
  void Fold(const eng::World& world, std::uint64_t frame);
  std::uint64_t value() const { return hash_.value(); }
  // 16 lower-case hex digits.
  std::string Hex() const;

 private:
  Fnv1a64 hash_;
};

}  // namespace host
