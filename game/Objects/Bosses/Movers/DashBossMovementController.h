#pragma once
// The dash boss: moves like the dash enemy (cruise, then dash at `dashSpeedMultiplier` times its
// speed), but is set up once when created, starts its first dash on its first frame, and a wall met
// mid-dash only turns it: the dash goes on, away from the wall.
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class ParticleEmitter;

class DashBossMovementController : public OrdinaryEnemyMovementController {
 public:
  float dashTime = 1;
  float dashSpeedMultiplier = 2;
  float timeBetweenDash = 2;
  Handle<ParticleEmitter> dashingParticleSystem;
  float dashTimer = 0;
  bool isDashing = false;
  BoundEvent<> OnDashStart;  // each dash begins (its sound, its look)

  void SetDirection(Vec3 newDirection) override;  // not supported: logs an error, changes nothing
  bool SupportsSetDirection() const override { return false; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;

 protected:
  void onCreate() override { Setup(); }

 private:
  void dashSwitch();
};

}  // namespace dl
