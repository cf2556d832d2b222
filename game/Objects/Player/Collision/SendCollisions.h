#pragma once
// The forwarding trigger on a shielded enemy's part. Verdicts and deaths asked of it go to the enemy's own
// attack-collision controller above it; when something enters the trigger it looks ahead along its own
// facing for obstacles and reports each one to the sword shield above it, so the enemy bounces off.
#include <array>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"

namespace dl {

class SendCollisions : public AttackCollisionController {
 public:
  static constexpr int kMaxHits = 100;

  Handle<AttackCollisionController> attackCollisionController;  // found above it when created
  Handle<Component> swordShieldController;                      // the sword shield above it (ISwordShield)
  LayerMask obstaclesMask = 0;
  float distance = 1;
  float radius = 1;
  std::array<PhysicsHit, kMaxHits> hits{};

  CollisionResult CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll,
                                     bool isInvincible) override;
  void OnDeath(Entity* hitBy) override;

 protected:
  void onCreate() override;
  void onTriggerEnter(const ContactInfo& contact) override;
  void onContactEnter(const ContactInfo& contact) override { onTriggerEnter(contact); }
};

}  // namespace dl
