/*
 * Wraps a callback so that it runs once at most, then hangs it on whichever death source the
 * entity offers, the contact handler before a bare DeathController.
 */
#include "game/Objects/WaveSystem/DeathLink.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

bool LinkToDeathOnce(Entity* entity, std::function<void()> onDeath, std::weak_ptr<void> ownerLife) {
  if (!entity) return false;
  // Shared on the heap because a std::function may be copied, and all copies must see the same
  // flag. It is set before fn() runs, so an announcement made from inside fn() is ignored too.
  auto fired = std::make_shared<bool>(false);
  auto once = [fired, fn = std::move(onDeath)] {
    if (*fired) return;
    *fired = true;
    fn();
  };
  // Enemies and step spawners are heard through their contact handler; a bare unit through its
  // DeathController.
  if (auto* ecc = entity->getComponent<EnemyCollisionController>(); ecc && ecc->deathController) {
    ecc->LinkToOnDeath(std::move(once), std::move(ownerLife));
    return true;
  }
  DeathController* death = entity->getComponent<DeathController>();
  // The entity's own controller is preferred to one further down its tree.
  if (!death) death = entity->getComponentInChildren<DeathController>(true);
  if (!death) {
    log::warn("{} has no DeathController: its death will not be counted", entity->path());
    return false;
  }
  death->OnDieCallbacks.addPersistent(std::move(once), nullptr, 0, std::move(ownerLife));
  return true;
}

}  // namespace dl
