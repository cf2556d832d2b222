#pragma once
// Hearing the death of something a spawner placed. The callback goes on the entity's DeathController
// (the list EnemyCollisionController.LinkToOnDeath feeds) and runs at most once per link: a unit whose
// death is announced again (made alive and killed anew) still counts once for the spawner that placed it.
#include <functional>
#include <memory>

namespace dl {

class Entity;

// False (logged) when the entity has no DeathController: its death can never be heard.
bool LinkToDeathOnce(Entity* entity, std::function<void()> onDeath, std::weak_ptr<void> ownerLife);

}  // namespace dl
