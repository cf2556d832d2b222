#pragma once
// The ordinary enemy's verdict on the creature. Looks at what lies within 0.81 of the creature, not at
// the enemy alone: any "Shield" collider there (this enemy's or another's) makes the creature crash
// unless it is invincible; otherwise any "Enemy" collider there means a strike. A dead or not yet alive
// enemy is always passed through.
#include <array>

#include "engine/core/Handle.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"

namespace dl {

class DeathController;

class BasicEnemyCollisionController : public AttackCollisionController {
 public:
  static constexpr int kMaxHits = 10;
  static constexpr float kVerdictRadius = 0.81f;

  Handle<DeathController> deathController;  // looked up when created
  std::array<PhysicsHit, kMaxHits> hits{};  // reused by every verdict

  CollisionResult CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll,
                                     bool isInvincible) override;
  // Kills the enemy when `hitBy` is the creature (tagged "Player").
  void OnDeath(Entity* hitBy) override;

 protected:
  void onCreate() override;
};

}  // namespace dl
