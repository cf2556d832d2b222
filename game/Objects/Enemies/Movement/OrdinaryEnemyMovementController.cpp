/*
 * Supplies the set-up and motion step that the concrete movers build on. A kind picks a heading
 * and passes it to commonSetup, which faces it, looks up the DeathController and Rigidbody2D and
 * subscribes OnDeath. Each physics step then runs the kind's MoveUpdate, which hands a velocity
 * and a facing to advance. The lookups from set-up decide whether advance moves at all and whether
 * it goes through the body.
 */
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

float OrdinaryEnemyMovementController::ratio() const {
  return planningMovementSpeedMultiplier ? planningMovementSpeedMultiplier->value : 1.0f;
}

bool OrdinaryEnemyMovementController::isAlive() const {
  DeathController* d = deathController.get();
  return d && d->isAlive;
}

float OrdinaryEnemyMovementController::stepTime() const { return time().fixedDeltaTime; }

Vec3 OrdinaryEnemyMovementController::startingHeading() {
  if (randomizeDirection) {
    // A point inside the unit ball laid flat; the rare draw near the z axis is drawn again, since a
    // zero heading would leave the enemy standing.
    for (int i = 0; i < 16; ++i) {
      Vec3 p = Engine::current().system<Random>().insideUnitSphere();
      p.z = 0;
      // Compares the squared length, so points closer than 0.001 to the z axis are rejected before
      // normalizing.
      if (p.sqrLength() > 1e-6f) return p.normalized();
    }
    // After 16 rejected draws a point on the unit circle ends the search with a usable heading.
    return Vec3{Engine::current().system<Random>().onUnitCircle()};
  }
  if (Entity* s = directionSetter.get()) return s->localPosition().normalized();
  // With neither a random start nor a setter the heading is zero: the enemy faces 0 degrees and
  // stays put until something sets a direction.
  return {};
}

void OrdinaryEnemyMovementController::commonSetup(Vec3 heading) {
  direction = heading;
  entity().setRotation(headingDegrees(heading));
  DeathController* d = getComponent<DeathController>();
  deathController.reset(d);
  deathLink_.reset();  // a mover set up again (enabled again) keeps one link, not one per set-up
  if (d) deathLink_ = d->OnDieCallbacks.add([this] { OnDeath(); }, this, 0, lifetime());
  rb.reset(getComponent<Rigidbody2D>());
  if (warnedSetup_) return;
  if (!d) log::error("{}: movement controller without a DeathController: it will not move", entityName());
  if (!rb.get()) log::warn("{}: movement controller without a Rigidbody2D: the entity is moved directly", entityName());
  if (!planningMovementSpeedMultiplier) log::warn("{}: no world speed ratio set: moving at full speed", entityName());
  // Becomes true only when something was missing, so repeated set-ups do not repeat the messages,
  // while a complete set-up is checked again next time.
  warnedSetup_ = !d || !rb.get() || !planningMovementSpeedMultiplier;
}

void OrdinaryEnemyMovementController::advance(Vec3 velocity, float t, float faceDegrees) {
  // Also returns when there is no DeathController, since isAlive is false then.
  if (!isAlive()) return;
  float dt = stepTime();
  Entity& e = entity();
  Vec3 pos = e.position();
  Vec2 next{pos.x + velocity.x * dt, pos.y + velocity.y * dt};
  // Turns the shorter way: from 350 towards 10 degrees with t 0.1 the difference becomes 20,
  // giving 352.
  float turned = lerpAngleDegrees(e.rotation(), faceDegrees, clamp01(t));
  if (Rigidbody2D* body = rb.get()) {
    body->MovePosition(next);
    body->MoveRotation(turned);
  } else {
    // Without a body the entity is placed directly, keeping its z.
    e.setPosition({next.x, next.y, pos.z});
    e.setRotation(turned);
  }
}

DL_REGISTER_ABSTRACT(EnemyMovementController, Component) {
  t.field("direction", &EnemyMovementController::direction);
  t.method("SetDirection", &EnemyMovementController::SetDirection);
  t.method("Setup", &EnemyMovementController::Setup);
  t.method("OnHitObstacle", &EnemyMovementController::OnHitObstacle);
}

DL_REGISTER_ABSTRACT(OrdinaryEnemyMovementController, EnemyMovementController) {
  t.field("rb", &OrdinaryEnemyMovementController::rb);
  t.field("planningMovementSpeedMultiplier", &OrdinaryEnemyMovementController::planningMovementSpeedMultiplier);
  t.field("deathController", &OrdinaryEnemyMovementController::deathController);
  t.field("randomizeDirection", &OrdinaryEnemyMovementController::randomizeDirection);
}

}  // namespace dl
