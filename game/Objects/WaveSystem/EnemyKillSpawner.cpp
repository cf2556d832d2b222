/*
 * Subscribes to the flow runner's kill signal during setup and spawns a batch on each kill until
 * DestroySpawner() ends it.
 */
#include "game/Objects/WaveSystem/EnemyKillSpawner.h"

#include "engine/data/TypeRegistry.h"
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"

namespace dl {

void EnemyKillSpawner::SetupSpawner(EnemyType enemy, float count) {
  enemyType = enemy;
  numberOfEnemiesToSpawn = count;
  findRunner();
  if (EndlessModeEnemySpawner* runner = endlessModeEnemySpawner.get())
    killSubscription_ = runner->OnEnemyKilled.add([this] { SpawnEnemy(); }, this, 0, lifetime());
}

void EnemyKillSpawner::SpawnEnemy() {
  if (!isActive) return;
  // Comparing as float rounds up: 2.5 passes for i = 0, 1 and 2, giving three enemies; zero or
  // less gives none.
  for (int i = 0; static_cast<float>(i) < numberOfEnemiesToSpawn; ++i) InstantiateEnemyAtRandomPosition();
}

void EnemyKillSpawner::DestroySpawner() {
  killSubscription_.reset();
  // Clearing isActive also stops direct calls to SpawnEnemy, which is registered as a method.
  isActive = false;
}

DL_REGISTER_TYPE(EnemyKillSpawner, StepEnemySpawner) {
  t.field("numberOfEnemiesToSpawn", &EnemyKillSpawner::numberOfEnemiesToSpawn).range(0, 1000);
  t.method("SpawnEnemy", &EnemyKillSpawner::SpawnEnemy);
}

}  // namespace dl
