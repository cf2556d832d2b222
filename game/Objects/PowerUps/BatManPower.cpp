/*
 * Lets a strike launch a ball that flies straight, destroys living enemies it meets and ends at an
 * obstacle or at its age limit. OnHitEnemy aims from the power's entity to the struck unit,
 * creates the ball and gives it the direction through InitBatMan, along with the unit to carry if
 * the strike killed an ordinary mover. MoveUpdate then looks ahead before each move. OnHitObstacle
 * is the single way the ball ends: it releases the carried unit, reports its death and destroys
 * the ball.
 */
#include "game/Objects/PowerUps/BatManPower.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
// Climbs from a struck collider to the nearest entity with a DeathController, itself included, so
// a hit on a child part counts for its unit. With none on the way up, the struck entity stands for
// itself.
Entity* unitOf(Entity* e) {
  for (Entity* cur = e; cur; cur = cur->parent())
    if (cur->getComponent<DeathController>()) return cur;
  return e;
}
}  // namespace

// ------------------------------------------------------------------ the power

void BatManPower::ActivatePower() {
  isPowerActivated = true;
  // Ordinary damage to enemies is switched off while the power is active; DeactivatePower sets it
  // to true whatever it was before.
  if (canDamageEnemy) canDamageEnemy->SetValue(false);
}

void BatManPower::DeactivatePower() {
  isPowerActivated = false;
  if (canDamageEnemy) canDamageEnemy->SetValue(true);
}

void BatManPower::OnHitEnemy(Entity* obj) {
  if (!isPowerActivated) return;
  if (obj && !obj->isDestroyed()) {
    Entity* unit = unitOf(obj);
    // The offset keeps its length here, so the ball appears as far beyond the unit as the power
    // stood before it: from (0, 0) with a unit at (2, 0), it starts at (4, 0). InitBatMan
    // normalizes it for the flight.
    Vec3 d = unit->position() - entity().position();
    d.z = 0;
    auto* aimable = unit->getComponent<EnemyMovementController>();
    // A mover that cannot be aimed is treated like no mover at all: it is neither turned nor
    // carried.
    if (aimable && !aimable->SupportsSetDirection()) aimable = nullptr;
    if (aimable) aimable->SetDirection(d);
    // One the strike killed rides inside the ball; a unit that lived through it, or one that is not an
    // ordinary mover (a boss or a boss's part), stays where it is.
    DeathController* death = unit->getComponent<DeathController>();
    const bool carried = aimable && (!death || !death->IsAlive());
    log::info("Ball launched from {}", unit->name());
    // The carried unit is hidden, not destroyed, because the ball brings it back at the end of its
    // flight. If no usable ball comes out, the failure branch shows it again.
    if (carried) unit->setActive(false);
    Entity* ball = instantiate(ballPrefab, unit->position() + d, 0, nullptr, entity().scene());
    auto* mover = ball ? ball->getComponent<BatManHitMovementController>() : nullptr;
    if (mover) {
      mover->InitBatMan(d, carried ? unit : nullptr);
      ++launched;
    } else {
      log::error("{}: the ball template gives no BatManHitMovementController", entity().path());
      if (ball) ball->destroy();
      if (carried) unit->setActive(true);
    }
  }
}

// ------------------------------------------------------------------ the ball

void BatManHitMovementController::onCreate() {
  if (!rb.get()) rb.reset(getComponent<Rigidbody2D>());
}

void BatManHitMovementController::InitBatMan(Vec3 dir, Entity* hitObj) {
  connectedEnemy.reset(hitObj);
  dir.z = 0;
  // A direction too short to normalize becomes zero; such a ball stays in place until something it
  // touches or its age ends it.
  direction = dir.length() > 1e-6f ? dir.normalized() : Vec3{};
  age = 0;
  spent = false;
  // accelerationCurve is both the tween's starting value and the running speed factor. InBack
  // first dips below the start before rising. Tying the tween to the lifetime matters because its
  // callbacks write through this object.
  engine()
      .system<TweenEngine>()
      .to([this] { return accelerationCurve; }, [this](float v) { accelerationCurve = v; }, accelerationEndValue,
          accelerationTime)
      .setEase(Ease::InBack)
      .setTarget(lifetime());
}

void BatManHitMovementController::MoveUpdate() {
  if (spent) return;
  CheckCollision();
  // The check may have just ended the ball, and a destroyed one must not be moved.
  if (spent) return;
  const float dt = time().deltaTime;
  // The ratio scales both travel and ageing: at 0.5 the ball covers half the distance per frame
  // and takes twice as long to reach maxLifetime. The speed tween does not use it.
  const float ratio = planningSpeedMultiplier ? planningSpeedMultiplier->value : 1.0f;
  age += dt * ratio;
  Vec3 at = entity().position() + direction * (speed * dt * accelerationCurve * ratio);
  if (Rigidbody2D* body = rb.get()) body->MovePosition(at.xy());
  else entity().setPosition(at);
  if (direction.x != 0 || direction.y != 0) {
    const float deg = std::atan2(direction.y, direction.x) * 57.29578f;
    if (Rigidbody2D* body = rb.get()) body->MoveRotation(deg);
    else entity().setRotation(deg);
  }
  // Old age ends the flight like a wall does, so a carried unit is released here too.
  if (age >= maxLifetime) OnHitObstacle(Vec3{-direction.x, -direction.y, 0});
}

void BatManHitMovementController::CheckCollision() {
  PhysicsModule* physics = PhysicsModule::get();
  if (!physics || spent) return;
  Vec3 at = entity().position();
  const int n = physics->circleCastAll(at.xy(), castRadius, direction.xy(), checkDistance, results);
  // The spent test stops the loop once an obstacle has ended the ball, leaving the remaining hits
  // alone.
  for (int i = 0; i < n && !spent; ++i) {
    Entity* hit = results[static_cast<size_t>(i)].entity;
    if (!hit || hit->isDestroyed() || hit->tag() == "Player") continue;
    Entity* unit = unitOf(hit);
    // Other enemies never stop the ball: they are destroyed if alive and the loop moves on, even
    // when they also carry an Obstacle. The carried unit is excluded, since its death is reported
    // on release.
    if (hit->tag() == "Enemy" && unit != connectedEnemy.get()) {
      if (auto* d = unit->getComponent<DeathController>(); d && d->IsAlive()) {
        d->SelfDestruct();
        ++destroyed;
      }
      continue;
    }
    Vec2 n2 = results[static_cast<size_t>(i)].normal;
    Vec3 normal = Vec3{n2.x, n2.y, 0}.length() > 1e-6f ? Vec3{n2.x, n2.y, 0}.normalized() : Vec3{};
    if (hit->getComponent<Obstacle>()) OnHitObstacle(normal);
    if (auto* attack = hit->getComponent<AttackCollisionController>()) attack->OnDeath(entityPtr());
  }
}

void BatManHitMovementController::OnHitObstacle(Vec3) {
  if (spent) return;
  // Set before anything else, so a death handler that leads back here returns at once.
  spent = true;
  if (Entity* e = connectedEnemy.get(); e && !e->isDestroyed()) {
    // The direction has unit length, so the unit lands one world unit back along the flight: a
    // ball ending at (5, 0) while flying right drops it at (4, 0). Placing it before activation
    // keeps it from showing at its old spot.
    e->setPosition(entity().position() - direction);
    e->setActive(true);
    if (auto* d = e->getComponent<DeathController>()) d->OnDeath(entityPtr());
  }
  connectedEnemy.reset();
  instantiate(spentEffect, entity().position(), 0, nullptr, entity().scene());
  if (auto* d = getComponent<DeathController>()) d->SelfDestruct();
  entity().destroy();
}

DL_REGISTER_TYPE(BatManPower, Component) {
  t.field("powerInfo", &BatManPower::powerInfo);
  t.field("ballPrefab", &BatManPower::ballPrefab);
  t.field("canDamageEnemy", &BatManPower::canDamageEnemy);
  t.field("isPowerActivated", &BatManPower::isPowerActivated);
  t.field("rechargeTime", &BatManPower::rechargeTime);
  t.method("OnHitEnemy", &BatManPower::OnHitEnemy);
}

// The carried unit and the age are not listed; InitBatMan sets both for each launch.
DL_REGISTER_TYPE(BatManHitMovementController, Component) {
  t.field("direction", &BatManHitMovementController::direction);
  t.field("planningSpeedMultiplier", &BatManHitMovementController::planningSpeedMultiplier);
  t.field("rb", &BatManHitMovementController::rb);
  t.field("speed", &BatManHitMovementController::speed);
  t.field("accelerationCurve", &BatManHitMovementController::accelerationCurve);
  t.field("accelerationEndValue", &BatManHitMovementController::accelerationEndValue);
  t.field("accelerationTime", &BatManHitMovementController::accelerationTime);
  t.field("checkDistance", &BatManHitMovementController::checkDistance);
  t.field("castRadius", &BatManHitMovementController::castRadius);
  t.field("spentEffect", &BatManHitMovementController::spentEffect);
  t.field("maxLifetime", &BatManHitMovementController::maxLifetime);
  t.field("spent", &BatManHitMovementController::spent);
}

}  // namespace dl
