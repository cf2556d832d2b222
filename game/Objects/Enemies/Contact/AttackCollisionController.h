#pragma once
// The enemy side of a contact with the creature. While the creature runs its path it asks the controller
// of every entity it meets for a verdict, and calls OnDeath after a successful strike (when destroying
// enemies is allowed). Each enemy kind derives its own rules.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/Objects/Enemies/Contact/CollisionResult.h"

namespace dl {

class Entity;

class AttackCollisionController : public Component {
 public:
  // position: the creature's position; movementDirection: its right axis (its facing); coll: the entity
  // the creature met; isInvincible: an invincibility effect is active.
  virtual CollisionResult CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll,
                                             bool isInvincible) = 0;
  // The enemy dies, struck by `hitBy`.
  virtual void OnDeath(Entity* hitBy) = 0;
};

}  // namespace dl
