#include "game/Objects/WaveSystem/DeathLink.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/Objects/Player/Collision/DeathController.h"

namespace dl {

bool LinkToDeathOnce(Entity* entity, std::function<void()> onDeath, std::weak_ptr<void> ownerLife) {
  if (!entity) return false;
  DeathController* death = entity->getComponent<DeathController>();
  if (!death) death = entity->getComponentInChildren<DeathController>(true);
  if (!death) {
    log::warn("{} has no DeathController: its death will not be counted", entity->path());
    return false;
  }
  auto fired = std::make_shared<bool>(false);
  death->OnDieCallbacks.addPersistent(
      [fired, fn = std::move(onDeath)] {
        if (*fired) return;
        *fired = true;
        fn();
      },
      nullptr, 0, std::move(ownerLife));
  return true;
}

}  // namespace dl
