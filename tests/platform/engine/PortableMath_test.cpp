#include "platform/engine/PortableMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace eng {
namespace {

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::uint32_t kQuietNaN = 0x7FC00000u;
// The floats nearest pi, pi/2, pi/4 and 3pi/4.
constexpr float kPiF = 3.14159265358979f, kHalfPiF = 1.57079632679490f, kQuarterPiF = 0.785398163397448f,
                kThreeQuarterPiF = 2.35619449019234f;

// The distance from a result to the true value, in units of the last place of the float nearest it.
double UlpError(float got, long double truth) {
  float nearest = static_cast<float>(truth);
  if (std::isinf(nearest)) return got == nearest ? 0 : kInf;  // overflowed, as it should, or not
  float magnitude = std::fabs(nearest);
  long double ulp = static_cast<long double>(std::nextafter(magnitude, kInf)) - magnitude;
  return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / ulp);
}

// The worst result seen over a sweep and where.
struct Worst {
  double ulps = 0;
  float x = 0, y = 0;
  void Add(float got, long double truth, float atX, float atY = 0) {
    double error = UlpError(got, truth);
    if (!(error <= ulps)) ulps = error, x = atX, y = atY;  // a NaN is the worst of all
  }
};

// Deterministic spread of inputs: even steps over a range, plus magnitudes of every binade in it.
class Inputs {
 public:
  double Unit() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) * 0x1p-53;
  }
  // A float in [-limit, limit] whose magnitude is spread evenly over the binades down to 2^-bottom.
  float AnyBinade(double limit, int bottom) {
    double magnitude = limit * std::ldexp(Unit(), -static_cast<int>(Unit() * bottom));
    return static_cast<float>(Unit() < 0.5 ? -magnitude : magnitude);
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

constexpr int kSteps = 200000;
// 1 ulp is the promise, but the double kernels are good to about 1e-16, so every result is expected to be
// the nearest float or a hair off a tie: anything beyond this bound means a kernel lost accuracy.
constexpr double kMaxUlps = 0.501;

struct OneArgument {
  const char* name;
  float (*portable)(float);
  long double (*truth)(long double);
  double from, to;  // the range the game uses, and then some
  int bottom;       // the smallest binade swept: magnitudes down to (to - from) / 2^bottom
};

TEST(PortableMathTest, IsCorrectlyRoundedOverTheRangesTheGameUses) {
  const OneArgument cases[] = {
      {"Sin", Sin, [](long double x) { return std::sin(x); }, -80, 80, 60},  // degrees into the thousands
      {"Cos", Cos, [](long double x) { return std::cos(x); }, -80, 80, 60},
      {"Asin", Asin, [](long double x) { return std::asin(x); }, -1, 1, 60},
      {"Acos", Acos, [](long double x) { return std::acos(x); }, -1, 1, 60},
      {"Exp2", Exp2, [](long double x) { return std::exp2(x); }, -20, 20, 40},         // eases
      {"Exp2 wide", Exp2, [](long double x) { return std::exp2(x); }, -151, 128, 40},  // down to subnormals
  };
  for (const OneArgument& c : cases) {
    Inputs inputs;
    Worst worst;
    auto check = [&](float x) { worst.Add(c.portable(x), c.truth(x), x); };
    for (int i = 0; i <= kSteps; ++i) {
      check(static_cast<float>(c.from + (c.to - c.from) * i / kSteps));
      float x = inputs.AnyBinade((c.to - c.from) / 2, c.bottom) + static_cast<float>((c.from + c.to) / 2);
      if (x >= c.from && x <= c.to) check(x);
    }
    EXPECT_LE(worst.ulps, kMaxUlps) << c.name << " at " << std::hexfloat << worst.x;
    ::testing::Test::RecordProperty(std::string(c.name) + " max ulps", std::to_string(worst.ulps));
  }
}

// Where the reduction and the kernels are hardest: next to every multiple of pi/2 in range, and for the
// arc functions next to +-1, where the slope is unbounded.
TEST(PortableMathTest, IsCorrectlyRoundedNextToQuadrantBoundariesAndTheEndsOfTheArcs) {
  Worst sin, cos, asin, acos;
  for (int k = -60; k <= 60; ++k) {
    float centre = static_cast<float>(k * 1.57079632679489661923L);
    float x = centre;
    for (int i = 0; i < 16; ++i) x = std::nextafter(x, -kInf);
    for (int i = 0; i < 32; ++i, x = std::nextafter(x, kInf)) {
      sin.Add(Sin(x), std::sin(static_cast<long double>(x)), x);
      cos.Add(Cos(x), std::cos(static_cast<long double>(x)), x);
    }
  }
  for (float end : {1.0f, -1.0f}) {
    float x = end;
    for (int i = 0; i < 20000; ++i, x = std::nextafter(x, 0.0f)) {
      asin.Add(Asin(x), std::asin(static_cast<long double>(x)), x);
      acos.Add(Acos(x), std::acos(static_cast<long double>(x)), x);
    }
  }
  EXPECT_LE(sin.ulps, kMaxUlps) << "Sin at " << std::hexfloat << sin.x;
  EXPECT_LE(cos.ulps, kMaxUlps) << "Cos at " << std::hexfloat << cos.x;
  EXPECT_LE(asin.ulps, kMaxUlps) << "Asin at " << std::hexfloat << asin.x;
  EXPECT_LE(acos.ulps, kMaxUlps) << "Acos at " << std::hexfloat << acos.x;
}

TEST(PortableMathTest, Atan2IsCorrectlyRoundedAllRoundTheCircleAndAtEveryScale) {
  Inputs inputs;
  Worst worst;
  auto check = [&](float y, float x) {
    worst.Add(Atan2(y, x), std::atan2(static_cast<long double>(y), static_cast<long double>(x)), y, x);
  };
  for (int i = 0; i <= kSteps; ++i) {
    double angle = -3.2 + 6.4 * i / kSteps;
    double radius = std::ldexp(1.0, static_cast<int>(inputs.Unit() * 60) - 30);
    check(static_cast<float>(radius * std::sin(angle)), static_cast<float>(radius * std::cos(angle)));
    check(inputs.AnyBinade(1e9, 60), inputs.AnyBinade(1e9, 60));  // very unequal sides too
  }
  EXPECT_LE(worst.ulps, kMaxUlps) << "Atan2 at y " << std::hexfloat << worst.x << ", x " << worst.y;
  ::testing::Test::RecordProperty("Atan2 max ulps", std::to_string(worst.ulps));
}

enum class F { Sin, Cos, Atan2, Asin, Acos, Exp2 };

float Call(F f, float a, float b) {
  switch (f) {
    case F::Sin:
      return Sin(a);
    case F::Cos:
      return Cos(a);
    case F::Atan2:
      return Atan2(a, b);
    case F::Asin:
      return Asin(a);
    case F::Acos:
      return Acos(a);
    case F::Exp2:
      return Exp2(a);
  }
  return 0;
}

TEST(PortableMathTest, GivesTheExactValuesAtTheSpecialPoints) {
  struct Case {
    F f;
    float a, b, want;
  };
  const Case cases[] = {
      {F::Sin, 0, 0, 0},
      {F::Sin, -0.0f, 0, -0.0f},
      {F::Cos, 0, 0, 1},
      {F::Cos, -0.0f, 0, 1},
      {F::Sin, kHalfPiF, 0, 1},
      {F::Sin, -kHalfPiF, 0, -1},
      {F::Cos, kPiF, 0, -1},
      {F::Sin, 1e-30f, 0, 1e-30f},
      {F::Sin, kInf, 0, kNaN},
      {F::Cos, -kInf, 0, kNaN},
      {F::Sin, kNaN, 0, kNaN},
      // atan2 along the axes, with both signs of zero
      {F::Atan2, 0, 1, 0},
      {F::Atan2, -0.0f, 1, -0.0f},
      {F::Atan2, 0, -1, kPiF},
      {F::Atan2, -0.0f, -1, -kPiF},
      {F::Atan2, 0, 0, 0},
      {F::Atan2, -0.0f, 0, -0.0f},
      {F::Atan2, 0, -0.0f, kPiF},
      {F::Atan2, -0.0f, -0.0f, -kPiF},
      {F::Atan2, 1, 0, kHalfPiF},
      {F::Atan2, -1, -0.0f, -kHalfPiF},
      {F::Atan2, 2, 2, kQuarterPiF},
      {F::Atan2, -3, -3, -kThreeQuarterPiF},
      {F::Atan2, kInf, kInf, kQuarterPiF},
      {F::Atan2, kInf, -kInf, kThreeQuarterPiF},
      {F::Atan2, -kInf, 5, -kHalfPiF},
      {F::Atan2, 5, kInf, 0},
      {F::Atan2, 5, -kInf, kPiF},
      {F::Atan2, -5, -kInf, -kPiF},
      {F::Atan2, kNaN, 1, kNaN},
      {F::Atan2, 1, kNaN, kNaN},
      {F::Acos, 1, 0, 0},
      {F::Acos, -1, 0, kPiF},
      {F::Acos, 0, 0, kHalfPiF},
      {F::Acos, -0.0f, 0, kHalfPiF},
      {F::Asin, 1, 0, kHalfPiF},
      {F::Asin, -1, 0, -kHalfPiF},
      {F::Asin, 0, 0, 0},
      {F::Asin, -0.0f, 0, -0.0f},
      {F::Asin, 1.0000001f, 0, kNaN},
      {F::Acos, -1.0000001f, 0, kNaN},
      {F::Acos, kNaN, 0, kNaN},
      // powers of two: exact at whole numbers, down to the smallest subnormal, and saturating beyond
      {F::Exp2, 0, 0, 1},
      {F::Exp2, -0.0f, 0, 1},
      {F::Exp2, -10, 0, 0x1p-10f},
      {F::Exp2, 10, 0, 1024},
      {F::Exp2, 127, 0, 0x1p127f},
      {F::Exp2, -126, 0, 0x1p-126f},
      {F::Exp2, -149, 0, 0x1p-149f},
      {F::Exp2, -151, 0, 0},
      {F::Exp2, 128, 0, kInf},
      {F::Exp2, kInf, 0, kInf},
      {F::Exp2, -kInf, 0, 0},
      {F::Exp2, kNaN, 0, kNaN},
  };
  for (const Case& c : cases) {
    std::uint32_t want = std::isnan(c.want) ? kQuietNaN : Bits(c.want);
    EXPECT_EQ(Bits(Call(c.f, c.a, c.b)), want)
        << "function " << static_cast<int>(c.f) << " of " << std::hexfloat << c.a << ", " << c.b;
  }
}

TEST(PortableMathTest, SinCosGivesTheSameBitsAsSinAndCos) {
  Inputs inputs;
  for (int i = 0; i < 20000; ++i) {
    float x = inputs.AnyBinade(5000, 40);
    SineCosine both = SinCos(x);
    ASSERT_EQ(Bits(both.sin), Bits(Sin(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(both.cos), Bits(Cos(x))) << std::hexfloat << x;
  }
  for (float x : {0.0f, -0.0f, kInf, kNaN}) {
    EXPECT_EQ(Bits(SinCos(x).sin), Bits(Sin(x)));
    EXPECT_EQ(Bits(SinCos(x).cos), Bits(Cos(x)));
  }
}

// The exact bits each function returns, taken once on x86-64. The functions use only IEEE basic
// operations, so every platform must give these same bits: a failure here on another machine means a
// match recorded there replays differently.
TEST(PortableMathTest, GivesTheSameBitsOnEveryPlatform) {
  struct Case {
    F f;
    std::uint32_t a, b, want;
  };
  const Case cases[] = {
      {F::Sin, 0x3F000000u, 0, 0x3EF57744u},              // 0.5
      {F::Sin, 0x3F800000u, 0, 0x3F576AA4u},              // 1
      {F::Sin, 0x3FC90FDBu, 0, 0x3F800000u},              // 1.57079637
      {F::Sin, 0x40490FDBu, 0, 0xB3BBBD2Eu},              // 3.14159274
      {F::Sin, 0xBF490FDBu, 0, 0xBF3504F3u},              // -0.785398185
      {F::Sin, 0x40400000u, 0, 0x3E1081C3u},              // 3
      {F::Sin, 0x41280000u, 0, 0xBF6133BEu},              // 10.5
      {F::Sin, 0xC2053333u, 0, 0xBF738A4Cu},              // -33.2999992
      {F::Sin, 0x42740000u, 0, 0xBF77537Fu},              // 61
      {F::Sin, 0x3727C5ACu, 0, 0x3727C5ACu},              // 9.99999975e-06
      {F::Sin, 0x447A0000u, 0, 0x3F53AE61u},              // 1000
      {F::Sin, 0x4640E6B6u, 0, 0xBF344B08u},              // 12345.6777
      {F::Sin, 0xC9742400u, 0, 0x3EB33259u},              // -1000000
      {F::Sin, 0x4016CBE4u, 0, 0x3F3504F3u},              // 2.3561945
      {F::Cos, 0x3F000000u, 0, 0x3F60A940u},              // 0.5
      {F::Cos, 0x3F800000u, 0, 0x3F0A5140u},              // 1
      {F::Cos, 0x3FC90FDBu, 0, 0xB33BBD2Eu},              // 1.57079637
      {F::Cos, 0x40490FDBu, 0, 0xBF800000u},              // 3.14159274
      {F::Cos, 0xBF490FDBu, 0, 0x3F3504F3u},              // -0.785398185
      {F::Cos, 0x40400000u, 0, 0xBF7D7026u},              // 3
      {F::Cos, 0x41280000u, 0, 0xBEF37994u},              // 10.5
      {F::Cos, 0xC2053333u, 0, 0xBE9DC967u},              // -33.2999992
      {F::Cos, 0x42740000u, 0, 0xBE8425E6u},              // 61
      {F::Cos, 0x3727C5ACu, 0, 0x3F800000u},              // 9.99999975e-06
      {F::Cos, 0x447A0000u, 0, 0x3F0FF813u},              // 1000
      {F::Cos, 0x4640E6B6u, 0, 0x3F35BE20u},              // 12345.6777
      {F::Cos, 0xC9742400u, 0, 0x3F6FCEFDu},              // -1000000
      {F::Cos, 0x4016CBE4u, 0, 0xBF3504F3u},              // 2.3561945
      {F::Atan2, 0x3F800000u, 0x3F800000u, 0x3F490FDBu},  // 1, 1
      {F::Atan2, 0x3E99999Au, 0xBF333333u, 0x402F261Bu},  // 0.300000012, -0.699999988
      {F::Atan2, 0xC0000000u, 0xC0A00000u, 0xC030B5A3u},  // -2, -5
      {F::Atan2, 0x358637BDu, 0x3F800000u, 0x358637BDu},  // 9.99999997e-07, 1
      {F::Atan2, 0x40A00000u, 0x33D6BF95u, 0x3FC90FDAu},  // 5, 1.00000001e-07
      {F::Atan2, 0xBF19999Au, 0x3F4CCCCDu, 0xBF24BC7Du},  // -0.600000024, 0.800000012
      {F::Atan2, 0x3ED413CDu, 0x3F800000u, 0x3EC90FDBu},  // 0.414213568, 1
      {F::Atan2, 0xC2F6CCCDu, 0x3F000000u, 0xBFC88B15u},  // -123.400002, 0.5
      {F::Atan2, 0x40E00000u, 0xBA83126Fu, 0x3FC91489u},  // 7, -0.00100000005
      {F::Asin, 0x3E800000u, 0, 0x3E815F4Eu},             // 0.25
      {F::Asin, 0xBF7FBE77u, 0, 0xBFC35650u},             // -0.999000013
      {F::Asin, 0x3F3504F3u, 0, 0x3F490FDAu},             // 0.707106769
      {F::Asin, 0x38D1B717u, 0, 0x38D1B717u},             // 9.99999975e-05
      {F::Asin, 0x3F000000u, 0, 0x3F060A92u},             // 0.5
      {F::Asin, 0xBE99999Au, 0, 0xBE9C00ADu},             // -0.300000012
      {F::Asin, 0x3F7FFF58u, 0, 0x3FC87D36u},             // 0.999989986
      {F::Acos, 0x3E800000u, 0, 0x3FA8B807u},             // 0.25
      {F::Acos, 0xBF7FBE77u, 0, 0x40463315u},             // -0.999000013
      {F::Acos, 0x3F3504F3u, 0, 0x3F490FDBu},             // 0.707106769
      {F::Acos, 0x38D1B717u, 0, 0x3FC90C94u},             // 9.99999975e-05
      {F::Acos, 0x3F000000u, 0, 0x3F860A92u},             // 0.5
      {F::Acos, 0xBE99999Au, 0, 0x3FF01006u},             // -0.300000012
      {F::Acos, 0x3F7FFF58u, 0, 0x3B92A47Eu},             // 0.999989986
      {F::Exp2, 0xC11C0000u, 0, 0x3A9837F0u},             // -9.75
      {F::Exp2, 0xC0533333u, 0, 0x3DCFEFC6u},             // -3.29999995
      {F::Exp2, 0x3F000000u, 0, 0x3FB504F3u},             // 0.5
      {F::Exp2, 0x40E40000u, 0, 0x430B95C2u},             // 7.125
      {F::Exp2, 0xBA83126Fu, 0, 0x3F7FD297u},             // -0.00100000005
      {F::Exp2, 0xC3158000u, 0, 0x00000001u},             // -149.5
      {F::Exp2, 0x42C8999Au, 0, 0x719D963Au},             // 100.300003
      {F::Exp2, 0xC0A1999Au, 0, 0x3CF74798u},             // -5.05000019
      {F::Exp2, 0x3F333333u, 0, 0x3FCFEFC6u},             // 0.699999988
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bits(Call(c.f, FromBits(c.a), FromBits(c.b))), c.want)
        << "function " << static_cast<int>(c.f) << " of " << std::hexfloat << FromBits(c.a) << ", " << FromBits(c.b);
}

}  // namespace
}  // namespace eng
