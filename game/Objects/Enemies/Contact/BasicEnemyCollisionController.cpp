/*
 * Decides what the creature's contact with an ordinary enemy does and passes a successful strike
 * on to the DeathController. onCreate finds that controller, on which both CalculateCollision and
 * OnDeath depend; without it the verdict is Nothing and OnDeath has no effect.
 */
#include "game/Objects/Enemies/Contact/BasicEnemyCollisionController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

void BasicEnemyCollisionController::onCreate() {
  if (!deathController.get()) deathController.reset(getComponent<DeathController>());
  if (!deathController.get()) deathController.reset(entity().getComponentInParent<DeathController>());
  if (!deathController.get()) log::warn("{} has no DeathController: the creature passes through it", entity().path());
}

CollisionResult BasicEnemyCollisionController::CalculateCollision(Vec3 position, Vec3, Entity*, bool isInvincible) {
  DeathController* death = deathController.get();
  if (!death || !death->IsAlive()) return CollisionResult::Nothing;
  PhysicsModule* physics = PhysicsModule::get();
  if (!physics) return CollisionResult::Nothing;
  // Shield parts are triggers: the query must see them.
  int n = physics->overlapCircle({position.x, position.y}, kVerdictRadius, hits, kAllLayers, true);
  bool shield = false, enemy = false;
  // The loop goes through all n results before anything is decided, so a shield found after an
  // enemy still counts and the order of the hits has no influence.
  for (int i = 0; i < n; ++i) {
    Entity* e = hits[i].entity;
    if (!e || e->isDestroyed()) continue;
    if (e->tag() == "Shield") shield = true;
    else if (e->tag() == "Enemy") enemy = true;
  }
  // Shield and enemy both in range give Collision, or SuccesfullHit when invincible; a shield
  // alone gives Nothing when invincible.
  if (shield && !isInvincible) return CollisionResult::Collision;
  return enemy ? CollisionResult::SuccesfullHit : CollisionResult::Nothing;
}

void BasicEnemyCollisionController::OnDeath(Entity* hitBy) {
  if (auto* death = deathController.get()) death->OnDeath(hitBy);
}

DL_REGISTER_TYPE(BasicEnemyCollisionController, AttackCollisionController) {
  t.field("deathController", &BasicEnemyCollisionController::deathController);
}

}  // namespace dl
