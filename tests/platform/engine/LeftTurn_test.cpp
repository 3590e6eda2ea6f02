#include "platform/engine/LeftTurn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace eng {
namespace {

// Rotations are kept across frames and drawn: the lane-wise product must give operator*'s bits, zeros'
// signs and rounding included, for the turns a rolling ball meets and for any other.
TEST(LeftTurn, HasTheBitsOfTheQuaternionProduct) {
  const float tiny = std::numeric_limits<float>::denorm_min(), huge = std::numeric_limits<float>::max() / 4;
  std::vector<Quat> quats{{0, 0, 0, 1},
                          {-0.0f, -0.0f, -0.0f, 1},
                          {0, 0, 0, -1},
                          {1, 0, 0, 0},
                          {0, -0.0f, 1, 0},
                          {tiny, -tiny, tiny, 1},
                          {huge, 1, -huge, 0.5f},
                          Quat::Euler({0, 0, 30}),
                          Quat::Euler({-1.3f, 0.7f, 0}),
                          Quat::Euler({12, -200, 7.5f})};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> part(-1, 1);
  for (int i = 0; i < 200; ++i) quats.push_back({part(random), part(random), part(random), part(random)});
  for (const Quat& turn : quats) {
    const LeftTurn lanes(turn);
    for (const Quat& q : quats) {
      Quat expected = turn * q, got = lanes(q);
      ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
          << turn.x << " " << turn.y << " " << turn.z << " " << turn.w << " times " << q.x << " " << q.y << " " << q.z
          << " " << q.w;
    }
  }
}

// A ball turned frame after frame keeps every bit of the rotation it would have had.
TEST(LeftTurn, RepeatedTurnsStayOnTheProductsPath) {
  const Quat turn = Quat::Euler({0.43f, -0.21f, 0});
  const LeftTurn lanes(turn);
  Quat byProduct{}, byLanes{};
  for (int frame = 0; frame < 5000; ++frame) {
    byProduct = turn * byProduct;
    byLanes = lanes(byLanes);
  }
  EXPECT_EQ(std::memcmp(&byProduct, &byLanes, sizeof byLanes), 0);
}

}  // namespace
}  // namespace eng
