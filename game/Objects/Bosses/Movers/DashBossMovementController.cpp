/*
 * Moves a boss that alternates cruising and dashing on a single countdown. Each MoveUpdate() runs
 * the timer down, lets dashSwitch() change phase once it is below zero, then advances along the
 * heading, faster while dashing. A wall hit replaces only the heading, leaving timer and phase
 * alone.
 */
#include "game/Objects/Bosses/Movers/DashBossMovementController.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/ParticleEmitter.h"

namespace dl {

void DashBossMovementController::Setup() { commonSetup(startingHeading()); }

void DashBossMovementController::dashSwitch() {
  if (dashTimer >= 0) return;
  ParticleEmitter* fx = dashingParticleSystem.get();
  // isDashing still names the phase that is ending; it flips only after the timer is set for the
  // next one.
  if (isDashing) {
    dashTimer = timeBetweenDash;
    if (fx) fx->Stop();
  } else {
    dashTimer = dashTime;
    if (fx) fx->Play();
    // Invoked before the flip, so a listener reading isDashing still sees false.
    OnDashStart.invoke();
  }
  isDashing = !isDashing;
}

void DashBossMovementController::MoveUpdate() {
  const float r = ratio();
  dashTimer -= r * stepTime();
  dashSwitch();
  // With the default multiplier of 2 and a ratio of 1, f is 2, which doubles the turning amount as
  // well as the speed.
  const float f = isDashing ? r * dashSpeedMultiplier : r;
  advance(direction * (f * speed), f * (stepTime() + rotationSpeed), headingDegrees(direction));
}

void DashBossMovementController::OnHitObstacle(Vec3 normal) { direction = flattenedNormal(normal); }

void DashBossMovementController::SetDirection(Vec3) {
  log::error("{}: SetDirection is not implemented for DashBossMovementController", entityName());
}

DL_REGISTER_TYPE(DashBossMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &DashBossMovementController::directionSetter);
  t.field("speed", &DashBossMovementController::speed);
  t.field("rotationSpeed", &DashBossMovementController::rotationSpeed);
  t.field("dashTime", &DashBossMovementController::dashTime);
  t.field("dashSpeedMultiplier", &DashBossMovementController::dashSpeedMultiplier);
  t.field("timeBetweenDash", &DashBossMovementController::timeBetweenDash);
  t.field("dashingParticleSystem", &DashBossMovementController::dashingParticleSystem);
  t.field("dashTimer", &DashBossMovementController::dashTimer);
  t.field("isDashing", &DashBossMovementController::isDashing);
  t.field("OnDashStart", &DashBossMovementController::OnDashStart);
}

}  // namespace dl
