/*
 * Links a part of an enemy to the controller and the shield further up its hierarchy. onCreate
 * resolves both links unless scene data has set them, and checks that the entity has a trigger
 * collider. CalculateCollision and OnDeath pass straight through to the linked controller. A
 * trigger or contact entry instead runs a circle cast and sends the hits outside the enemy to the
 * shield.
 */
#include "game/Objects/Player/Collision/SendCollisions.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "game/Objects/Enemies/Contact/ISwordShield.h"
#include "game/Objects/Player/Collision/ContactLookup.h"

namespace dl {
namespace {

// The first live controller on `e` or above it that is not `self`.
AttackCollisionController* findOther(Entity* e, const AttackCollisionController* self) {
  // This class is itself an AttackCollisionController, so without the self test the search could
  // return the caller, and forwarding would recurse without end.
  for (Entity* cur = e; cur; cur = cur->parent())
    for (auto* c : cur->getComponents<AttackCollisionController>())
      if (c != self) return c;
  return nullptr;
}

// The root counts as within itself, so hits on the enemy's top entity are left out along with
// those on its parts.
bool isWithin(const Entity* e, const Entity* root) {
  for (const Entity* cur = e; cur; cur = cur->parent())
    if (cur == root) return true;
  return false;
}

}  // namespace

void SendCollisions::onCreate() {
  if (!attackCollisionController.get())
    attackCollisionController = Handle<AttackCollisionController>(findOther(entityPtr(), this));
  if (!swordShieldController.get())
    if (auto* shield = findInParents<ISwordShield>(entityPtr()))
      swordShieldController = Handle<Component>(dynamic_cast<Component*>(shield));
  auto* collider = getComponent<Collider2D>();
  if (!collider) log::warn("There needs to be a collider");
  else if (!collider->isTrigger) log::warn("The collider needs to be a trigger");
}

CollisionResult SendCollisions::CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll,
                                                   bool isInvincible) {
  auto* target = attackCollisionController.get();
  if (!target) return CollisionResult::Nothing;
  return target->CalculateCollision(position, movementDirection, coll, isInvincible);
}

void SendCollisions::OnDeath(Entity* hitBy) {
  if (auto* target = attackCollisionController.get()) target->OnDeath(hitBy);
}

void SendCollisions::onTriggerEnter(const ContactInfo& contact) {
  auto* shield = dynamic_cast<ISwordShield*>(swordShieldController.get());
  PhysicsModule* physics = PhysicsModule::get();
  if (!shield || !physics) return;
  // The linked controller's entity marks the whole enemy; without a link, just this entity and
  // what lies below it are ignored.
  Entity* enemy = attackCollisionController.get() ? attackCollisionController.get()->entityPtr() : entityPtr();
  Entity* entering = contact.other.get();
  int n = physics->circleCastAll(entity().position().xy(), radius, entity().right(), distance, hits, obstaclesMask);
  for (int i = 0; i < n; ++i) {
    if (!hits[i].entity || isWithin(hits[i].entity, enemy)) continue;
    // The point comes from the obstacle the cast hit, while the entity passed along is the one
    // that entered the trigger.
    shield->OnObjectEnterShield({hits[i].point.x, hits[i].point.y, 0}, entering);
    if (!swordShieldController.get()) return;  // the shield went away while handling the report
  }
}

DL_REGISTER_TYPE(SendCollisions, AttackCollisionController) {
  t.field("attackCollisionController", &SendCollisions::attackCollisionController);
  t.field("swordShieldController", &SendCollisions::swordShieldController);
  t.field("obstaclesMask", &SendCollisions::obstaclesMask);
  t.field("distance", &SendCollisions::distance);
  t.field("radius", &SendCollisions::radius);
}

}  // namespace dl
