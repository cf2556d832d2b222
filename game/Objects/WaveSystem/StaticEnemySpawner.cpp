/*
 * Places one enemy per usable spawn point and starts over after the whole set has died. placeAll
 * links each enemy's death to Respawn, which counts down and at zero starts the refill routine;
 * that waits and calls placeAll again.
 */
#include "game/Objects/WaveSystem/StaticEnemySpawner.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/WaveSystem/DeathLink.h"

namespace dl {

void StaticEnemySpawner::placeAll() {
  // The count is what was placed: a missing point or a failed copy must not hold the refill back.
  numberOfEnemies = 0;
  for (auto& h : spawnPoints) {
    Entity* point = h.get();
    if (!point) {
      log::warn("{}: a spawn point is missing", entity().path());
      continue;
    }
    Entity* enemy = instantiate(enemyPrefab, point->position(), point->rotation(), point);
    if (!enemy) continue;
    // With three points of which one is missing, the count reaches 2, so the second death starts
    // the refill.
    ++numberOfEnemies;
    LinkToDeathOnce(enemy, [this] { Respawn(); }, lifetime());
    if (setDirection) {
      if (auto* mover = enemy->getComponent<EnemyMovementController>()) {
        // An unrotated point sends its enemy along (0, 1). Enemies without an
        // EnemyMovementController are placed all the same.
        Vec2 up = Vec2{0, 1}.rotated(point->rotation());
        mover->SetDirection(Vec3{up.x, up.y, 0});
      }
    }
  }
  // With nothing placed there is no linked death to call Respawn, so no refill follows.
  if (numberOfEnemies == 0 && !spawnPoints.empty())
    log::warn("{}: no enemy could be placed; the spawner stays empty", entity().path());
}

void StaticEnemySpawner::Respawn() {
  numberOfEnemies -= 1;
  if (numberOfEnemies <= 0) startRoutine(refill());
}

Routine StaticEnemySpawner::refill() {
  co_await WaitSeconds{waitTime};
  placeAll();
}

DL_REGISTER_TYPE(StaticEnemySpawner, Component) {
  t.field("enemyPrefab", &StaticEnemySpawner::enemyPrefab);
  t.field("spawnPoints", &StaticEnemySpawner::spawnPoints);
  t.field("waitTime", &StaticEnemySpawner::waitTime);
  t.field("numberOfEnemies", &StaticEnemySpawner::numberOfEnemies).range(0, 1000);
  t.field("setDirection", &StaticEnemySpawner::setDirection);
  t.method("Respawn", &StaticEnemySpawner::Respawn);
}

}  // namespace dl
