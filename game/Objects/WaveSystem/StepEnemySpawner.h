#pragma once
// What the two step spawners (EnemyTimerSpawner, EnemyKillSpawner) share: where and what they place.
// Their templates also carry a DeathController and an EnemyCollisionController, so that the flow runner
// holds them among the entities it placed.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/EnemyType.h"
#include "game/Objects/WaveSystem/IEnemySpawner.h"

namespace dl {

class Entity;
class EnemyControllerHolderSO;
class EndlessModeEnemySpawner;
class PlayerStepProgrammerController;

class StepEnemySpawner : public Component, public IEnemySpawner {
 public:
  // Draws after the first one while the drawn position is too close; the last draw is used regardless.
  static constexpr int kMaxRedraws = 1000;

  float minDistanceToPlayer = 1;
  Handle<PlayerStepProgrammerController> playerStep;  // found when first run
  EnemyControllerHolderSO* enemyControllerHolder = nullptr;
  EnemyType enemyType = EnemyType::Dotsu;
  Handle<Entity> spawnPositionParent;  // the "SpawnPositions" entity, found when first run
  float spawnOffset = 0.3f;
  Handle<EndlessModeEnemySpawner> endlessModeEnemySpawner;  // found by SetupSpawner
  bool isActive = true;

  // Places one enemy of `enemyType` near a random spawn position, under this spawner, and links the
  // runner's EnemyDied to its death. nullptr (logged) when nothing could be placed.
  Entity* InstantiateEnemyAtRandomPosition();

 protected:
  void onStart() override { findSceneParts(); }
  void findRunner();
  void findSceneParts();
};

}  // namespace dl
