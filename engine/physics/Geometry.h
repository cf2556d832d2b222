#pragma once
// Exact 2D sweep and overlap tests behind the casts and overlap queries. Shapes are in world space:
// a circle, a two-sided segment (count 2) or a convex counter-clockwise polygon (count 3..8).
// Box2D's collision skin is not applied, so queries answer for the geometry as authored.
#include "engine/core/Math.h"

#include <array>
#include <cmath>

namespace dl::physics {

// Starts closer than this to a surface do not count as inside; a ray starting this close to a
// segment ignores the segment (it cannot tell which side it is on).
constexpr float kSkin = 1e-4f;

struct WorldShape {
  bool circle = true;
  Vec2 center{};
  float radius = 0;
  int count = 0;
  std::array<Vec2, 8> v{};
};

struct SweepHit {
  float t = 1;    // fraction of the translation at first touch, 0..1
  Vec2 point{};   // contact point on the target
  Vec2 normal{};  // unit, from the target towards the mover
};

// A ray from p along translation d against the two-sided segment a-b (the hot path of ray casts
// against walls, kept inline). A ray starting within kSkin of the segment's line ignores it.
inline bool raySegment(Vec2 p, Vec2 d, Vec2 a, Vec2 b, SweepHit& out) {
  Vec2 e = b - a;
  float l2 = e.sqrLength();
  if (l2 <= 0) return false;
  Vec2 n = Vec2{e.y, -e.x} * (1.0f / std::sqrt(l2));
  float s = Vec2::dot(p - a, n);
  if (s < 0) {
    n = -n;
    s = -s;
  }
  float ds = Vec2::dot(d, n);
  if (s <= kSkin || ds >= 0 || s > -ds) return false;  // on the line, moving away, or out of reach
  float t = s / -ds;
  float u = Vec2::dot(p + d * t - a, e) / l2;
  if (u < 0 || u > 1) return false;
  out = {t, a + e * u, n};
  return true;
}

// Distance from p to the shape's surface; negative inside a circle or polygon.
float signedDistance(const WorldShape& s, Vec2 p);
// True when the shapes overlap by more than `tolerance`.
bool overlaps(const WorldShape& a, const WorldShape& b, float tolerance);
// A circle (centre p, radius r >= 0; r = 0 is a ray) moved by d against a target it does not
// overlap at the start. False when it does not touch within the translation.
bool sweepCircle(Vec2 p, float r, Vec2 d, const WorldShape& target, SweepHit& out);
// Any shape moved by d against a target (both in world space at the start).
bool sweepShape(const WorldShape& mover, Vec2 d, const WorldShape& target, SweepHit& out);

// One query step: `mover` cast along unit `dir` by translation d (= dir * distance). A mover that
// overlaps the target at the start hits at t = 0 with point = the mover's centre and normal = -dir
// (zero normal for a zero-length cast, which is only an overlap test).
bool castAgainst(const WorldShape& mover, Vec2 dir, Vec2 d, bool zeroLength, const WorldShape& target, SweepHit& out);
Vec2 shapeCentre(const WorldShape& s);

}  // namespace dl::physics
