#pragma once
// The base of every enemy, boss and pick-up mover: a heading (`direction`) steered by each kind's rule.
// The four operations are the kind's own:
//  - SetDirection(d): aims a freshly placed enemy (the static spawner); not every kind supports it.
//  - MoveUpdate(): one step of steering and motion; the kinds call their own every physics step.
//  - Setup(): prepares heading, facing, death link and body; each kind says when it runs.
//  - OnHitObstacle(normal): the enemy's contact handler reports an obstacle touched, with the contact
//    normal (unit, pointing from the obstacle towards the enemy); every controller of the entity hears
//    it, enabled or not.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class EnemyMovementController : public Component {
 public:
  Vec3 direction{0, 0, 0};

  Vec3 CurrentDirection() const { return direction; }
  void SetCurrentDirection(Vec3 d) { direction = d; }

  virtual void SetDirection(Vec3 newDirection) = 0;
  // False for the kinds whose SetDirection is not implemented (it logs an error): callers that aim any
  // mover they meet ask first.
  virtual bool SupportsSetDirection() const { return true; }
  virtual void MoveUpdate() = 0;
  virtual void Setup() = 0;
  virtual void OnHitObstacle(Vec3 normal) = 0;
};

// Degrees of the heading in the play plane (atan2 converted with the design's factor).
inline float headingDegrees(Vec3 h) { return std::atan2(h.y, h.x) * 57.29578f; }

// Interpolates an angle the shorter way round the circle; t is not clamped here.
inline float lerpAngleDegrees(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta * t;
}

// The heading of a contact normal: flattened onto the play plane and normalized.
inline Vec3 flattenedNormal(Vec3 n) { return Vec3{n.x, n.y, 0}.normalized(); }

}  // namespace dl
