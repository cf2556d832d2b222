/*
 * Moves along a heading while a single countdown, dashTimer, switches it between cruising and
 * dashing. Each physics step lowers the countdown, lets dashSwitch flip the state if it has run
 * out, and then advances at the pace of the resulting state. Enabling begins again in the cruising
 * state with a full wait.
 */
#include "game/Objects/Enemies/Movement/DashEnemyMovementController.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/ParticleEmitter.h"

namespace dl {

void DashEnemyMovementController::Setup() {
  commonSetup(startingHeading());
  isDashing = false;
  dashTimer = timeBetweenDash;
}

void DashEnemyMovementController::dashSwitch() {
  // Strictly below zero: a countdown at exactly 0 waits for the next step.
  if (dashTimer >= 0) return;
  ParticleEmitter* fx = dashingParticleSystem.get();
  if (isDashing) {
    dashTimer = timeBetweenDash;
    if (fx) fx->Stop();
  } else {
    dashTimer = dashTime;
    if (fx) fx->Play();
  }
  isDashing = !isDashing;
}

void DashEnemyMovementController::MoveUpdate() {
  float r = ratio();
  // Scaled by the world ratio, so at ratio 0 the countdown stands still, and at 0.5 a 2 second
  // wait lasts 4.
  dashTimer -= r * stepTime();
  dashSwitch();
  float f = isDashing ? r * dashSpeedMultiplier : r;
  advance(direction * (f * speed), f * (stepTime() + rotationSpeed), headingDegrees(direction));
}

void DashEnemyMovementController::OnHitObstacle(Vec3 normal) {
  if (isDashing) {
    // Pushes the countdown past dashSwitch's guard, so the flip happens now and a full cruising
    // wait follows.
    dashTimer = -1;
    dashSwitch();
  }
  direction = flattenedNormal(normal);
}

void DashEnemyMovementController::onDisable() {
  // Setup resets the state on the next enable but does not touch the particles, so they are
  // stopped here.
  if (ParticleEmitter* fx = dashingParticleSystem.get()) fx->Stop();
}

void DashEnemyMovementController::SetDirection(Vec3) {
  log::error("{}: SetDirection is not implemented for DashEnemyMovementController", entityName());
}

DL_REGISTER_TYPE(DashEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &DashEnemyMovementController::directionSetter);
  t.field("speed", &DashEnemyMovementController::speed);
  t.field("rotationSpeed", &DashEnemyMovementController::rotationSpeed);
  t.field("dashTime", &DashEnemyMovementController::dashTime);
  t.field("dashSpeedMultiplier", &DashEnemyMovementController::dashSpeedMultiplier);
  t.field("timeBetweenDash", &DashEnemyMovementController::timeBetweenDash);
  t.field("dashingParticleSystem", &DashEnemyMovementController::dashingParticleSystem);
  t.field("dashTimer", &DashEnemyMovementController::dashTimer);
  t.field("isDashing", &DashEnemyMovementController::isDashing);
}

}  // namespace dl
