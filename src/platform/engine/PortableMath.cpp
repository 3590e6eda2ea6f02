#include "platform/engine/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/BitCast.h"

// Only +, -, *, /, sqrt, floor, fmod and comparisons below: each is exact or correctly rounded on every
// IEEE platform. The polynomials are near-minimax fits (Chebyshev, worked out at 60 digits) whose
// coefficients were rounded to double; each kernel is good to about 2e-17 relative over its interval.
namespace eng {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts (Cody and Waite): the first two have at most 30 bits, so k times them is exact for
// |k| < 2^23, and x - k * kHalfPi1 is exact because the two are close.
constexpr double kHalfPi1 = 0x1.921fb54p+0;
constexpr double kHalfPi2 = 0x1.10b46118p-30;
constexpr double kHalfPi3 = 0x1.313198a2e037p-61;
constexpr double kTanEighthPi = 0x1.a827999fcef32p-2;

// (sin(r) - r) / r^3 as a polynomial in s = r^2, for |r| <= pi/4; highest power first.
constexpr double kSin[] = {-0x1.ab17d404de5b3p-41, 0x1.61217f0b800d5p-33, -0x1.ae645412c560cp-26, 0x1.71de3a546095bp-19,
                           -0x1.a01a01a019938p-13, 0x1.1111111111110p-7,  -0x1.5555555555555p-3};
// (cos(r) - 1 + r^2 / 2) / r^4 in s = r^2, for |r| <= pi/4.
constexpr double kCos[] = {-0x1.907da367a37cbp-37, 0x1.1eeb68e93b64cp-29,  -0x1.27e4fa17da09ep-22,
                           0x1.a01a019f4eb01p-16,  -0x1.6c16c16c16967p-10, 0x1.5555555555555p-5};
// (atan(t) - t) / t^3 in s = t^2, for |t| <= tan(pi/8).
constexpr double kAtan[] = {-0x1.3a31b1c0fd3b7p-6, 0x1.4162c02b1dda3p-5, -0x1.a0999c632b6edp-5, 0x1.dfe6497e96323p-5,
                            -0x1.10fa77b1a6d57p-4, 0x1.3b1263064f6b9p-4, -0x1.745d0b28a7e37p-4, 0x1.c71c71853d7fap-4,
                            -0x1.2492492436201p-3, 0x1.999999999934cp-3, -0x1.5555555555555p-2};
// (2^f - 1) / f, for |f| <= 1/2.
constexpr double kExp2[] = {0x1.e9d3fe3952179p-32, 0x1.e6063f7217bc6p-28, 0x1.b524fae627834p-24, 0x1.62bfd47773353p-20,
                            0x1.ffcbfc670dcd4p-17, 0x1.430913096fd9fp-13, 0x1.5d87fe78a5276p-10, 0x1.3b2ab6fba1ddap-7,
                            0x1.c6b08d704a0c2p-5,  0x1.ebfbdff82c598p-3,  0x1.62e42fefa39efp-1};

template <std::size_t N>
double Horner(const double (&coefficients)[N], double x) {
  double sum = coefficients[0];
  for (std::size_t i = 1; i < N; ++i) sum = sum * x + coefficients[i];
  return sum;
}

// The platform's own NaN differs (x86 makes a negative one), so every NaN result is this one.
float QuietNaN() { return std::bit_cast<float>(0x7FC00000u); }

double SinKernel(double r) {
  double s = r * r;
  return r + r * s * Horner(kSin, s);
}
double CosKernel(double r) {
  double s = r * r;
  return (1 - 0.5 * s) + s * s * Horner(kCos, s);
}

// x = r + quadrant * pi/2 with |r| <= pi/4 (a hair more where the rounding of k falls either way).
struct Reduced {
  double r;
  int quadrant;  // 0 to 3
};
Reduced ReduceByHalfPi(double x) {
  double k = std::floor(x * kTwoOverPi + 0.5);
  double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  int quadrant = static_cast<int>(std::fmod(k, 4.0));
  return {r, quadrant < 0 ? quadrant + 4 : quadrant};
}

// sin of the reduced angle, turned on by `quarters` quarter turns.
double SinOfQuadrant(Reduced reduced, int quarters) {
  switch ((reduced.quadrant + quarters) & 3) {
    case 0:
      return SinKernel(reduced.r);
    case 1:
      return CosKernel(reduced.r);
    case 2:
      return -SinKernel(reduced.r);
    default:
      return -CosKernel(reduced.r);
  }
}

// atan(a) for 0 <= a <= 1; above tan(pi/8) through atan(a) = pi/4 + atan((a - 1) / (a + 1)).
double AtanUnit(double a) {
  double base = 0, t = a;
  if (a > kTanEighthPi) {
    base = kQuarterPi;
    t = (a - 1) / (a + 1);
  }
  double s = t * t;
  return base + (t + t * s * Horner(kAtan, s));
}

// The angle of the point (across, up) from the across axis, both >= 0 and not both 0; in [0, pi/2].
double FirstQuadrantAngle(double up, double across) {
  return up <= across ? AtanUnit(up / across) : kHalfPi - AtanUnit(across / up);
}

}  // namespace

float Sin(float radians) {
  if (!std::isfinite(radians)) return QuietNaN();
  if (radians == 0) return radians;  // keeps the sign of zero
  return static_cast<float>(SinOfQuadrant(ReduceByHalfPi(radians), 0));
}

float Cos(float radians) {
  if (!std::isfinite(radians)) return QuietNaN();
  return static_cast<float>(SinOfQuadrant(ReduceByHalfPi(radians), 1));
}

SineCosine SinCos(float radians) {
  if (!std::isfinite(radians)) return {QuietNaN(), QuietNaN()};
  if (radians == 0) return {radians, 1};
  Reduced reduced = ReduceByHalfPi(radians);
  return {static_cast<float>(SinOfQuadrant(reduced, 0)), static_cast<float>(SinOfQuadrant(reduced, 1))};
}

float Atan2(float y, float x) {
  if (std::isnan(y) || std::isnan(x)) return QuietNaN();
  double up = std::fabs(y), across = std::fabs(x);
  bool left = std::signbit(x);
  double angle;  // from the +x axis to (x, |y|), in [0, pi]
  if (up == 0)
    angle = left ? kPi : 0;
  else if (std::isinf(up) && std::isinf(across))
    angle = left ? kThreeQuarterPi : kQuarterPi;
  else
    angle = left ? kPi - FirstQuadrantAngle(up, across) : FirstQuadrantAngle(up, across);
  float result = static_cast<float>(angle);
  return std::signbit(y) ? -result : result;
}

// Both through the angle of (x, sqrt(1 - x^2)); (1 - x)(1 + x) is exact in double for a float x.
float Asin(float x) {
  if (!(std::fabs(x) <= 1)) return QuietNaN();
  double d = x;
  double other = std::sqrt((1 - d) * (1 + d));
  float result = static_cast<float>(FirstQuadrantAngle(std::fabs(d), other));
  return std::signbit(x) ? -result : result;
}

float Acos(float x) {
  if (!(std::fabs(x) <= 1)) return QuietNaN();
  double d = x;
  double other = std::sqrt((1 - d) * (1 + d));
  double angle = FirstQuadrantAngle(other, std::fabs(d));
  return static_cast<float>(d < 0 ? kPi - angle : angle);
}

float Exp2(float x) {
  if (std::isnan(x)) return QuietNaN();
  if (x >= 128) return std::numeric_limits<float>::infinity();
  if (x < -151) return 0;  // below half the smallest float
  double k = std::floor(static_cast<double>(x) + 0.5);
  double f = x - k;  // exact, in [-1/2, 1/2)
  double power = std::bit_cast<double>(static_cast<std::uint64_t>(static_cast<std::int64_t>(k) + 1023) << 52);
  return static_cast<float>((1 + f * Horner(kExp2, f)) * power);
}

}  // namespace eng
