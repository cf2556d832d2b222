#pragma once
// A sword shield: the creature crashing into it is pushed back for its usual time and loses a life (the
// creature's side looks for an ISwordShield on the struck entity or above it). Obstacles that reach the
// shield (reported by its SendCollisions trigger) bounce the enemy as if its body had touched them.
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Contact/ISwordShield.h"
#include "game/Objects/Enemies/Contact/ZigZagShield.h"

namespace dl {

class EnemyCollisionController;

class SwordShieldController : public AnimatedEnemyShield, public ISwordShield {
 public:
  Handle<EnemyCollisionController> collisionController;  // the nearest one from the entity upward

  float OnHit() override {
    startHit();
    return 1;
  }
  // normal = normalize(shield position - collisionPoint), then the enemy's OnCollision(collisionObject).
  void OnObjectEnterShield(Vec3 collisionPoint, Entity* collisionObject) override;

 protected:
  void onCreate() override;
};

}  // namespace dl
