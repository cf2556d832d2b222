#include "game/Objects/WaveSystem/EnemyTimerSpawner.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void EnemyTimerSpawner::SetupSpawner(EnemyType enemy, float interval) {
  enemyType = enemy;
  timeBetweenSpawn = interval;
  findRunner();
}

void EnemyTimerSpawner::update() {
  if (!isActive) return;
  // Frame time as it stands: the planning slow-down does not stretch the interval.
  timer -= time().deltaTime;
  if (timer < 0) {
    timer = timeBetweenSpawn;
    InstantiateEnemyAtRandomPosition();
  }
}

DL_REGISTER_TYPE(EnemyTimerSpawner, StepEnemySpawner) {
  t.field("timer", &EnemyTimerSpawner::timer);
  t.field("timeBetweenSpawn", &EnemyTimerSpawner::timeBetweenSpawn);
}

}  // namespace dl
