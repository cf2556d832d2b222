#pragma once
// The four kinds of wave step.
#include <memory>

#include "game/Objects/WaveSystem/Step.h"

namespace dl {

// Places `numberToSpawn` enemies of one kind at once, then is done.
class FullSpawnStep : public Step {
 public:
  EnemyType enemyTypeToSpawn = EnemyType::Dotsu;
  int numberToSpawn = 1;
  float spawnOffset = 1;

  SpawnedEntities Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) override;
  void ResetVariables() override {}
  void EnemyKilled() override {}
  bool IsStepDone() override { return true; }
  bool TickTimer(float) override { return false; }

  static std::shared_ptr<FullSpawnStep> Build(EnemyType enemyTypeToSpawn, int numberToSpawn,
                                              EnemyControllerHolderSO* enemyHolder);
};

// Places one EnemyTimerSpawner (once per round), which adds an enemy every `timeBetweenSpawn` seconds.
class SpawnOnTimerStep : public Step {
 public:
  TemplateRef enemyTimedSpawner;
  EnemyType spawnType = EnemyType::Dotsu;
  int timeBetweenSpawn = 10;
  bool hasBeenSpawned = false;

  SpawnedEntities Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) override;
  void ResetVariables() override { hasBeenSpawned = false; }
  void EnemyKilled() override {}
  bool IsStepDone() override { return hasBeenSpawned; }
  bool TickTimer(float) override { return true; }

  static std::shared_ptr<SpawnOnTimerStep> Build(EnemyType enemyTypeToSpawn, int timeBetweenSpawn,
                                                 const TemplateRef& enemyTimedSpawner);
};

// Places one EnemyKillSpawner (once per round), which adds `spawnsPerKill` enemies on every kill.
class SpawnPerKillStep : public Step {
 public:
  TemplateRef enemyKillSpawner;
  EnemyType enemyTypeToSpawn = EnemyType::Dotsu;
  int spawnsPerKill = 2;
  bool hasBeenSpawned = false;

  SpawnedEntities Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) override;
  void ResetVariables() override { hasBeenSpawned = false; }
  void EnemyKilled() override {}
  bool IsStepDone() override { return hasBeenSpawned; }
  bool TickTimer(float) override { return false; }

  static std::shared_ptr<SpawnPerKillStep> Build(EnemyType enemyTypeToSpawn, int spawnsPerKill,
                                                 EnemyControllerHolderSO* enemyHolder,
                                                 const TemplateRef& enemyKillSpawner);
};

// Places nothing; done once `waitForKills` kills were counted while it was the step in progress.
class WaitForKillsStep : public Step {
 public:
  int waitForKills = 1;
  int kills = 0;

  SpawnedEntities Spawn(const SpawnPositions&, Entity*) override { return {}; }
  void ResetVariables() override { kills = 0; }
  void EnemyKilled() override { kills += 1; }
  bool IsStepDone() override { return kills >= waitForKills; }
  bool TickTimer(float) override { return false; }

  static std::shared_ptr<WaitForKillsStep> Build(int waitForKills);
};

}  // namespace dl
