#pragma once
// Placed by a SpawnOnTimerStep: adds one enemy every `timeBetweenSpawn` seconds of frame time (the world
// speed ratio does not slow it), the first one on its first frame, until its wave is left.
#include "game/Objects/WaveSystem/StepEnemySpawner.h"

namespace dl {

class EnemyTimerSpawner : public StepEnemySpawner {
 public:
  float timer = 0;
  float timeBetweenSpawn = 1;

  void SetupSpawner(EnemyType enemy, float timeBetweenSpawn);
  void DestroySpawner() override { isActive = false; }

 protected:
  void update() override;
};

}  // namespace dl
