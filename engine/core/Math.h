/*
 * Plain float arithmetic for vectors, rotations about z, colours and scalar easing, all passed and
 * returned by value. Angles go in and come out in degrees and become radians only around the
 * trigonometric calls. Default values are neutral: zero vectors, the identity rotation and opaque
 * white. Interpolation doesn't limit its factor, so a caller that needs to stay between the ends
 * clamps it first.
 */
#pragma once
// Small value types shared by every engine layer. The game plays in the x-y plane; z is kept for data
// that the design stores as three-component vectors.
#include <cmath>
#include <cstdint>

namespace dl {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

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
  // Compares the floats exactly, so results reached by different arithmetic may differ in the last
  // bits.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; compare it with a squared distance, such as 25 for a radius of 5.
  constexpr float sqrLength() const { return x * x + y * y; }
  // Vectors no longer than 1e-6 give zero instead of a division by almost nothing, so the result
  // isn't always of unit length.
  Vec2 normalized() const { float l = length(); return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{}; }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Positive when b lies counterclockwise from a: (1, 0) and (0, 1) give 1, swapped they give -1.
  static constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  // Reflects a direction off a surface with the given unit normal.
  static constexpr Vec2 reflect(Vec2 d, Vec2 n) { return d - n * (2.0f * dot(d, n)); }
  // A t of 0 gives a and 1 gives b; 1.5 goes past b by half the distance.
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // Positive angles turn counterclockwise with y up: (1, 0) by 90 becomes (0, 1), within float
  // rounding.
  Vec2 rotated(float degrees) const {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {x * c - y * s, x * s + y * c};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vec2 can be passed where a Vec3 is expected, with z at 0; going back takes an
  // explicit xy().
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrLength() const { return x * x + y * y + z * z; }
  Vec3 normalized() const { float l = length(); return l > 1e-6f ? Vec3{x / l, y / l, z / l} : Vec3{}; }
  static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Depth counts here; take xy() of both points first for the distance in the plane.
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Multiplies axis by axis, which is how nested scales combine: (2, 3, 1) and (4, 5, 1) give (8,
  // 15, 1).
  static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  // A quaternion stores half the angle: 90 degrees gives z and w of about 0.707 each.
  static Quat fromZ(float degrees) {
    float h = degrees * kDeg2Rad * 0.5f;
    return {0, 0, std::sin(h), std::cos(h)};
  }
  // Reverses fromZ by doubling the half angle. It reads only z and w, so it holds for rotations
  // purely about z.
  float zDegrees() const { return 2.0f * std::atan2(z, w) * kRad2Deg; }
  constexpr bool operator==(const Quat&) const = default;
};

// Linear RGBA, 0..1 per channel.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Takes red from the highest of the three low bytes: 0xff8000 gives 1, about 0.502 and 0. Bits
  // above those 24 are ignored, since alpha has its own argument.
  static constexpr Color rgb(uint32_t hex, float alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
  }
};

// NaN fails both comparisons and comes back unchanged.
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }
// Lands exactly on the target without overshooting: from 0 to 10 in steps of 3 it gives 3, 6, 9,
// 10. maxDelta must not be negative, or the value moves away.
inline float moveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}

}  // namespace dl
