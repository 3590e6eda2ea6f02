#pragma once
// Quat::Euler(degrees), remembered by the angles' exact bits. A rolling ball turns by the same angles
// every frame while it keeps its segment and speed, but its neighbours on other segments do not: a full
// board on a smoothed path turns by a couple of hundred different angles at once, so with room for a few
// thousand few of them share a slot and rebuild each other's turn every frame. A pure memo: whatever it
// holds, it gives the turn Quat::Euler would.
#include <array>
#include <cstdint>

#include "platform/engine/BitCast.h"
#include "platform/engine/Math.h"

namespace eng {

class TurnMemo {
 public:
  Quat Euler(Vec3 degrees) {
    const auto x = std::bit_cast<std::uint32_t>(degrees.x), y = std::bit_cast<std::uint32_t>(degrees.y),
               z = std::bit_cast<std::uint32_t>(degrees.z);
    Known& slot = known_[(x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ z * 0xC2B2AE3Du) >> (32 - kSlotBits)];
    if (slot.x != x || slot.y != y || slot.z != z) slot = {x, y, z, Quat::Euler(degrees)};
    return slot.turn;
  }

 private:
  struct Known {
    std::uint32_t x, y, z;
    Quat turn;
  };
  static constexpr int kSlotBits = 12;
  std::array<Known, 1 << kSlotBits> known_{};  // all-zero bits: no angle, never looked up
};

}  // namespace eng
