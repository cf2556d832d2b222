#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dl::physics {
namespace {

Vec2 closestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 e = b - a;
  float l2 = e.sqrLength();
  if (l2 <= 0) return a;
  float u = std::clamp(Vec2::dot(p - a, e) / l2, 0.0f, 1.0f);
  return a + e * u;
}

// Right-hand unit normal of a->b: the outward normal of a counter-clockwise polygon's edge.
Vec2 rightNormal(Vec2 a, Vec2 b) { return Vec2{b.y - a.y, a.x - b.x}.normalized(); }

// Circle (p, r) moved by d against a circle (c, rc).
bool sweepVsCircle(Vec2 p, float r, Vec2 d, Vec2 c, float rc, SweepHit& out) {
  float R = r + rc;
  Vec2 m = p - c;
  float A = d.sqrLength();
  float B = Vec2::dot(m, d);
  float C = m.sqrLength() - R * R;
  if (A <= 0 || B >= 0) return false;  // no motion, or moving away
  float t;
  if (C <= 0) {
    if (R <= kSkin) return false;  // a ray starting on a point: undecidable, ignore
    t = 0;                         // touching at the start and moving in
  } else {
    float disc = B * B - A * C;
    if (disc < 0) return false;
    t = (-B - std::sqrt(disc)) / A;
    if (t > 1) return false;
    t = std::max(t, 0.0f);
  }
  Vec2 q = p + d * t;
  Vec2 n = (q - c).normalized();
  if (n.sqrLength() == 0) n = (-d).normalized();
  out = {t, c + n * rc, n};
  return true;
}

// Circle (p, r) moved by d against segment a-b. With `outward` set, only the side the normal faces
// is solid (an edge of a polygon); otherwise both sides are. Endpoints are not tested here.
bool sweepVsSide(Vec2 p, float r, Vec2 d, Vec2 a, Vec2 b, const Vec2* outward, SweepHit& out) {
  Vec2 e = b - a;
  float l2 = e.sqrLength();
  if (l2 <= 0) return false;
  Vec2 n = outward ? *outward : Vec2{e.y, -e.x} * (1.0f / std::sqrt(l2));
  float s = Vec2::dot(p - a, n);
  if (!outward) {
    if (r <= kSkin && std::fabs(s) <= kSkin) return false;  // a ray on the segment's line
    if (s < 0) { n = -n; s = -s; }
  }
  float ds = Vec2::dot(d, n);
  if (ds >= 0) return false;
  if (s < r - 2 * kSkin) return false;  // already past this face's plane: not a first touch
  float t = std::max((s - r) / -ds, 0.0f);
  if (t > 1) return false;
  Vec2 q = p + d * t;
  float u = Vec2::dot(q - a, e) / l2;
  if (u < 0 || u > 1) return false;
  out = {t, a + e * u, n};
  return true;
}

void keepEarliest(bool hit, const SweepHit& h, bool& found, SweepHit& best) {
  if (hit && (!found || h.t < best.t)) {
    best = h;
    found = true;
  }
}

}  // namespace

float signedDistance(const WorldShape& s, Vec2 p) {
  if (s.circle) return Vec2::distance(p, s.center) - s.radius;
  if (s.count == 2) return Vec2::distance(p, closestOnSegment(p, s.v[0], s.v[1]));
  float best = std::numeric_limits<float>::max();
  bool inside = true;
  for (int i = 0; i < s.count; ++i) {
    Vec2 a = s.v[i], b = s.v[(i + 1) % s.count];
    if (Vec2::dot(p - a, rightNormal(a, b)) > 0) inside = false;
    best = std::min(best, Vec2::distance(p, closestOnSegment(p, a, b)));
  }
  return inside ? -best : best;
}

bool overlaps(const WorldShape& a, const WorldShape& b, float tolerance) {
  if (a.circle && !b.circle && b.count == 2 && a.radius <= tolerance) return false;  // a point on a segment
  if (a.circle) return signedDistance(b, a.center) < a.radius - tolerance;
  if (b.circle) return signedDistance(a, b.center) < b.radius - tolerance;
  // Separating axes: the edge normals of both (both directions for a segment).
  float maxSep = -std::numeric_limits<float>::max();
  auto axes = [&](const WorldShape& s, const WorldShape& o) {
    for (int i = 0; i < s.count; ++i) {
      Vec2 p0 = s.v[i], p1 = s.v[(i + 1) % s.count];
      Vec2 n = rightNormal(p0, p1);
      float sep = std::numeric_limits<float>::max();
      for (int j = 0; j < o.count; ++j) sep = std::min(sep, Vec2::dot(o.v[j] - p0, n));
      maxSep = std::max(maxSep, sep);
    }
  };
  axes(a, b);
  axes(b, a);
  return maxSep < -tolerance;
}

bool sweepCircle(Vec2 p, float r, Vec2 d, const WorldShape& target, SweepHit& out) {
  if (target.circle) return sweepVsCircle(p, r, d, target.center, target.radius, out);
  bool found = false;
  SweepHit best, h;
  if (target.count == 2 && r == 0) return raySegment(p, d, target.v[0], target.v[1], out);
  if (target.count == 2) {
    keepEarliest(sweepVsSide(p, r, d, target.v[0], target.v[1], nullptr, h), h, found, best);
  } else {
    for (int i = 0; i < target.count; ++i) {
      Vec2 a = target.v[i], b = target.v[i + 1 == target.count ? 0 : i + 1];
      Vec2 n = rightNormal(a, b);
      keepEarliest(sweepVsSide(p, r, d, a, b, &n, h), h, found, best);
    }
  }
  if (r > 0)
    for (int i = 0; i < target.count; ++i) keepEarliest(sweepVsCircle(p, r, d, target.v[i], 0, h), h, found, best);
  if (found) out = best;
  return found;
}

bool sweepShape(const WorldShape& mover, Vec2 d, const WorldShape& target, SweepHit& out) {
  if (mover.circle) return sweepCircle(mover.center, mover.radius, d, target, out);
  SweepHit h;
  if (target.circle) {
    // The circle moving the other way against the mover, turned back into the mover's frame.
    if (!sweepCircle(target.center, target.radius, -d, mover, h)) return false;
    out = {h.t, h.point + d * h.t, -h.normal};
    return true;
  }
  // Two translated polygons first touch where a vertex of one meets an edge of the other.
  bool found = false;
  SweepHit best;
  for (int i = 0; i < mover.count; ++i) keepEarliest(sweepCircle(mover.v[i], 0, d, target, h), h, found, best);
  for (int i = 0; i < target.count; ++i) {
    if (sweepCircle(target.v[i], 0, -d, mover, h)) keepEarliest(true, {h.t, target.v[i], -h.normal}, found, best);
  }
  if (found) out = best;
  return found;
}

Vec2 shapeCentre(const WorldShape& s) {
  if (s.circle) return s.center;
  Vec2 c{};
  for (int i = 0; i < s.count; ++i) c += s.v[i];
  return c / static_cast<float>(s.count);
}

bool castAgainst(const WorldShape& mover, Vec2 dir, Vec2 d, bool zeroLength, const WorldShape& target, SweepHit& out) {
  if (overlaps(mover, target, zeroLength ? 0.0f : kSkin)) {
    out = {0, shapeCentre(mover), zeroLength ? Vec2{} : -dir};
    return true;
  }
  return !zeroLength && sweepShape(mover, d, target, out);
}

}  // namespace dl::physics
