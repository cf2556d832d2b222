#pragma once
// What the six ordinary movers share: the starting heading (random or from a setter child), the death
// link, the 2D body, the world speed ratio, and the advance step that moves and turns the body.
//
// Motion runs in the physics step: the kinds call MoveUpdate from fixedUpdate, so "dt" is the fixed
// step and "per frame" rules are per physics step.
#include "engine/core/Callbacks.h"
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"

namespace dl {

class DeathController;
class Entity;
class FloatVariable;
class Rigidbody2D;

class OrdinaryEnemyMovementController : public EnemyMovementController {
 public:
  Handle<Entity> directionSetter;  // its local position, normalized, is the starting heading
  Handle<Rigidbody2D> rb;          // looked up on the entity during Setup
  float speed = 0.1f;              // world units per second (not used by the single-direction kind)
  float rotationSpeed = 0.1f;
  FloatVariable* planningMovementSpeedMultiplier = nullptr;  // the world speed ratio
  Handle<DeathController> deathController;                   // looked up during Setup
  bool randomizeDirection = false;

  // Heard on the DeathController's death (linked during Setup).
  virtual void OnDeath() {}

  // The world speed ratio now (1 when no ratio is set).
  float ratio() const;
  // The entity's DeathController reports it alive (a mover without one stands still).
  bool isAlive() const;

 protected:
  void fixedUpdate() override { MoveUpdate(); }
  void onDestroy() override { deathLink_.reset(); }

  // A random heading in the plane, or the setter's; never the zero vector when it can be helped.
  Vec3 startingHeading();
  // Steps 2 and 3 of set-up: store the heading, face it, link the death, find the body.
  void commonSetup(Vec3 heading);
  // The common tail of MoveUpdate: unless dead, moves the body by `velocity` x dt (x and y only) and
  // turns it toward `faceDegrees` with the blend `t` clamped to [0, 1].
  void advance(Vec3 velocity, float t, float faceDegrees);
  float stepTime() const;

 private:
  Subscription deathLink_;
  bool warnedSetup_ = false;
};

}  // namespace dl
