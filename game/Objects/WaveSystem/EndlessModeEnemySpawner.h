#pragma once
// The flow runner: one per round. It waits for the level to start, resets the level flow, places the
// first wave, hears the death of everything it and the step spawners placed, feeds the kills to the
// flow and places the next steps when the flow moves on. When the flow moves on to a next wave the step
// spawners it placed are switched off (they stay in the scene).
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/Objects/WaveSystem/Step.h"

namespace dl {

class BoolVariable;
class FloatVariable;
class LevelFlowScriptable;
class PlayerStepProgrammerController;

class EndlessModeEnemySpawner : public Component {
 public:
  static constexpr float kStartPollSeconds = 0.4f;

  FloatVariable* timeRationWhenPlanning = nullptr;  // the world speed ratio
  float minDistanceToPlayer = 1;
  Handle<PlayerStepProgrammerController> playerStep;  // found when the level starts
  LevelFlowScriptable* levelFlowSO = nullptr;
  Handle<Entity> spawnPositionParent;  // looked up by the tag "SpawnPositions" when not set
  BoolVariable* hasLevelStarted = nullptr;
  SpawnedEntities spawnedEntities;  // run-time: everything the flow placed this round
  CallbackList<> OnEnemyKilled;     // every death the runner hears, before the flow is told

  // A death of something placed by the flow or by a step spawner.
  void EnemyDied();
  // Switches off every step spawner the flow placed (on each move to a next wave).
  void RemoveSpawners();
  // Links EnemyDied to the entity's death (once per entity).
  void LinkEnemy(Entity* placed);
  // Places what the flow's current step gives, at the valid spawn positions.
  void SpawnCurrentStep();
  // Children of the spawn-position parent, in child order, strictly farther than minDistanceToPlayer
  // from the creature.
  SpawnPositions ValidSpawnPositions() const;
  bool hasStarted() const { return started_; }

 protected:
  void onStart() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine waitForLevelStart();
  void beginLevel();
  bool started_ = false;
  Subscription waveDoneSubscription_;
};

// The children of a spawn-position parent that are not being destroyed, in child order.
SpawnPositions SpawnPositionsOf(Entity* parent);
// The creature: the path runner's entity (nullptr when there is none).
Entity* CreatureOf(const Handle<PlayerStepProgrammerController>& playerStep);

}  // namespace dl
