#pragma once
// Placed by a SpawnPerKillStep: on every death the flow runner hears (its own enemies' included) it adds
// `numberOfEnemiesToSpawn` enemies (a fractional count rounds up), until its wave is left.
#include "engine/core/Callbacks.h"
#include "game/Objects/WaveSystem/StepEnemySpawner.h"

namespace dl {

class EnemyKillSpawner : public StepEnemySpawner {
 public:
  float numberOfEnemiesToSpawn = 0;

  void SetupSpawner(EnemyType enemy, float numberOfEnemiesToSpawn);
  void SpawnEnemy();
  void DestroySpawner() override;

 protected:
  void onDestroy() override { killSubscription_.reset(); }

 private:
  Subscription killSubscription_;
};

}  // namespace dl
