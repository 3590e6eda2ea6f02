#pragma once
// Sine, cosine, arc tangent, arc sine, arc cosine and powers of two that return the same bits on every
// IEEE 754 platform. Platform math libraries differ in the last bit (and between each other), which
// would make a match replay differently on another machine, so nothing that moves the game may use them.
//
// Each function works in double from only +, -, *, / and sqrt (all correctly rounded by IEEE 754, with
// contraction off so that no compiler fuses them) and literal coefficients, then rounds once to float:
// the result is within 1 ulp of the true value and nearly always the correctly rounded float.
// A NaN in gives the quiet NaN 0x7FC00000, whatever the platform's default NaN.
namespace eng {

// Radians. Within 1 ulp for |radians| < 1.3e7 (about 7e8 degrees); beyond that the reduction by pi/2
// loses accuracy, though it still gives the same bits everywhere. An infinity gives NaN.
float Sin(float radians);
float Cos(float radians);
struct SineCosine {
  float sin, cos;
};
SineCosine SinCos(float radians);

// Radians in [-pi, pi], with the signed zeros and infinities of C's atan2.
float Atan2(float y, float x);
// Radians, for x in [-1, 1] (NaN outside): Asin in [-pi/2, pi/2], Acos in [0, pi].
float Asin(float x);
float Acos(float x);

// 2 to the power x, exact for whole x; +inf above the float range, 0 below it.
float Exp2(float x);

}  // namespace eng
