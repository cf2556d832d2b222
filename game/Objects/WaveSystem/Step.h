#pragma once
// One step of a wave: places enemies at once, places a spawner that keeps adding enemies, or waits for
// kills. A step is a data asset that also carries its run-time progress, which the flow runner clears
// with ResetVariables at the start of every round.
//
// Spawn returns the entities it placed (enemies and spawners): each carries the DeathController (and the
// EnemyCollisionController) through which the runner hears its death.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"
#include "game/Objects/Enemies/Movement/EnemyType.h"

namespace dl {

class Entity;
class EnemyControllerHolderSO;

using SpawnPositions = std::vector<Entity*>;
using SpawnedEntities = std::vector<Handle<Entity>>;

class Step : public Asset {
 public:
  EnemyControllerHolderSO* enemyControllerHolderSO = nullptr;

  virtual SpawnedEntities Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) = 0;
  virtual void ResetVariables() = 0;
  virtual void EnemyKilled() = 0;
  virtual bool IsStepDone() = 0;
  virtual bool TickTimer(float timeDelta) = 0;

  // Copies `enemyTemplate` at the spawn position pushed out by `spawnOffsetAmount` in a random direction
  // (z = 0), with the spawn position's rotation, under `spawnParent`. nullptr (logged) when it fails.
  static Entity* SpawnEnemy(const TemplateRef& enemyTemplate, Entity* spawnPosition, Entity* spawnParent,
                            float spawnOffsetAmount);
  // One entry drawn uniformly; nullptr for an empty list.
  static Entity* GetRandomSpawnPosition(const SpawnPositions& spawnPositions);
};

}  // namespace dl
