#pragma once
// Vectors, quaternions and the small numeric helpers the engine and the game share.
#include <cmath>
#include <cstdint>

#include "platform/engine/BitCast.h"
#include "platform/engine/PortableMath.h"

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return a += b; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return a -= b; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return a *= s; }
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a *= s; }
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr bool operator==(Vec3 a, Vec3 b) = default;

  float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  // Unit vector, or zero for a vector too short to have a direction.
  Vec3 Normalized() const {
    float length = Length();
    return length > 1e-5f ? *this / length : Vec3{};
  }
  Vec2 xy() const { return {x, y}; }
};

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// A rotation. Euler angles are in degrees and applied about z, then x, then y (the convention of
// the engines the game's content was written for).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    SineCosine half = SinCos(degrees * kDegToRadHalf);
    return {n.x * half.sin, n.y * half.sin, n.z * half.sin, half.cos};
  }
  static Quat Euler(Vec3 degrees);
  Vec3 ToEuler() const;  // each angle in [0, 360)
  Quat Inverse() const { return {-x, -y, -z, w}; }
  // The outcome of w == 1 && x == 0 && y == 0 && z == 0 (either zero counts) from the bits, without four
  // float compares: read for every turn set.
  bool IsIdentity() const {
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    return bits(w) == 0x3F800000u && ((bits(x) | bits(y) | bits(z)) & 0x7FFFFFFFu) == 0;
  }

  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
  }
  friend constexpr bool operator==(Quat a, Quat b) = default;

 private:
  static constexpr float kDegToRadHalf = kDegToRad * 0.5f;
};

}  // namespace eng
