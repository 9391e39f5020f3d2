/*
 * Small value types and helpers for 2D work: vectors, colours, interpolation, saturating counters
 * and affine transforms. Angles are given in degrees and converted to radians where sine and
 * cosine are taken. Affine ties the rest together: Trs builds a transform, the product chains two
 * of them, and Inverse maps results back.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hm {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  /// Unit vector in the same direction; the zero vector stays zero.
  Vec2 Normalized() const {
    float l = Length();
    // Lengths up to 1e-9 count as zero, which avoids dividing by zero or a vanishingly small
    // number.
    return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // t is not clamped: 0 gives a, 1 gives b, and 1.5 goes past b by half the distance.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  /// Rotates counter-clockwise by degrees.
  Vec2 Rotated(float degrees) const {
    // Turning (1, 0) by 90 degrees gives (0, 1), apart from rounding.
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {x * c - y * s, x * s + y * c};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and gets z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

/// Colour as four floats in 0..1 (red, green, blue, alpha), multiplied when drawn.
struct Color {
  // The default is opaque white, which leaves another colour unchanged when multiplied with it.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
/// a + b held to the int32 range: a stored tally stops at its top instead of wrapping.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  // The sum is taken in 64 bits, where two int32 values cannot overflow, and only then clamped:
  // INT32_MAX + 1 comes back as INT32_MAX.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}
/// One more on a counter, which stops at INT32_MAX: every raise of a counter goes through here.
constexpr void CountUp(int32_t& counter) { counter = SaturatingAdd(counter, 1); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

/// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  // The defaults form the identity, which leaves points where they are.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // Scales first, then rotates, then translates. With t = (5, 0), 90 degrees and s = (2, 1), the
  // point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
  static Affine Trs(Vec2 t, float degrees, Vec2 s) {
    float cs = std::cos(degrees * kDeg2Rad), sn = std::sin(degrees * kDeg2Rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and offsets, which have no place of their own.
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand transform acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)) up to
  // rounding, so swapping the operands generally changes the result.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine Inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as one with a zero scale, has no inverse; the
    // identity is returned and the caller gets no other sign of it.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new translation is the old one passed through the inverted matrix and negated. For scale
    // 2 and tx = 10, ia is 0.5 and the new tx is -5, so x = 2 maps to 14 and back to 7 - 5 = 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace hm
