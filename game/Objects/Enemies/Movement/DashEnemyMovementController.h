#pragma once
// Cruises, then dashes: after `timeBetweenDash` seconds (world-speed scaled) it dashes for `dashTime`
// seconds at `dashSpeedMultiplier` times its speed, with its dash particles playing. Touching an
// obstacle mid-dash ends the dash at once. Set up again each time it is enabled.
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class ParticleEmitter;

class DashEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  float dashTime = 1;
  float dashSpeedMultiplier = 2;
  float timeBetweenDash = 2;
  Handle<ParticleEmitter> dashingParticleSystem;
  float dashTimer = 0;  // countdown (run-time)
  bool isDashing = false;

  void SetDirection(Vec3 newDirection) override;  // not supported: logs an error, changes nothing
  bool SupportsSetDirection() const override { return false; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;

 protected:
  void onEnable() override { Setup(); }
  void onDisable() override;

 private:
  // Once the countdown is below 0: flips between cruising and dashing and restarts the countdown.
  void dashSwitch();
};

}  // namespace dl
