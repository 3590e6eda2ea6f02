#pragma once
// A turn that is applied again and again, as a rolling ball's is: `turn * q` for any rotation q, worked
// out on the four parts at once. Each part of the product is the sum of four products of one part of
// the turn with one part of q, added left to right with the signs of Quat's operator*. The turn's parts
// are laid out once, signs included, so that each step is four multiplies and three adds across the
// lanes: each lane does the very operations of the product, in its order (a − b is a + (−b) and
// (−a)·b is −(a·b), to the bit), so the result is the same to the last bit.
#include <array>
#include <cstring>

#include "platform/engine/BitCast.h"
#include "platform/engine/Math.h"

namespace eng {

class LeftTurn {
 public:
  LeftTurn() : LeftTurn(Quat{}) {}
  explicit LeftTurn(Quat turn)
      : parts_{turn.w, turn.w, turn.w,  turn.w,  turn.x,  -turn.x, turn.x, -turn.x,
               turn.y, turn.y, -turn.y, -turn.y, -turn.z, turn.z,  turn.z, -turn.z} {}

  // turn * q, with the bits of operator*.
  Quat operator()(Quat q) const {
#if defined(__GNUC__)
    using Lanes = float __attribute__((vector_size(16)));
    const Lanes b = std::bit_cast<Lanes>(q);  // x, y, z, w
    Lanes w, x, y, z;
    std::memcpy(&w, &parts_[0], sizeof w);
    std::memcpy(&x, &parts_[4], sizeof x);
    std::memcpy(&y, &parts_[8], sizeof y);
    std::memcpy(&z, &parts_[12], sizeof z);
    // Lane by lane, x: aw·bx + ax·bw + ay·bz − az·by; y: aw·by − ax·bz + ay·bw + az·bx;
    // z: aw·bz + ax·by − ay·bx + az·bw; w: aw·bw − ax·bx − ay·by − az·bz.
    Lanes product = w * b + x * __builtin_shufflevector(b, b, 3, 2, 1, 0) +
                    y * __builtin_shufflevector(b, b, 2, 3, 0, 1) + z * __builtin_shufflevector(b, b, 1, 0, 3, 2);
    return std::bit_cast<Quat>(product);
#else
    return Quat{parts_[4], parts_[8], parts_[13], parts_[0]} * q;
#endif
  }

 private:
  static_assert(sizeof(Quat) == 4 * sizeof(float));
  std::array<float, 16> parts_;  // the turn's w, x, y and z, each in the sign it has in each lane
};

}  // namespace eng
