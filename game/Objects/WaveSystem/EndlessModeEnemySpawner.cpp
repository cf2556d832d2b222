/*
 * Drives the level flow from two inputs, deaths and elapsed time. Once the level has started,
 * beginLevel() resets the flow and places the first step; from then on EnemyDied() and update()
 * feed the flow, and each time UpdateFlow() returns true SpawnCurrentStep() places the next step
 * and links the new entities back to EnemyDied(). The flow's OnWaveDone signal leads to
 * RemoveSpawners().
 */
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/WaveSystem/DeathLink.h"
#include "game/Objects/WaveSystem/IEnemySpawner.h"
#include "game/Objects/WaveSystem/LevelFlowScriptable.h"

namespace dl {

SpawnPositions SpawnPositionsOf(Entity* parent) {
  SpawnPositions out;
  if (!parent) return out;
  // A child already asked to be destroyed (taken by a block obstacle) is no longer a position.
  for (Entity* child : parent->children())
    if (child && !child->isDestroyed()) out.push_back(child);
  return out;
}

Entity* CreatureOf(const Handle<PlayerStepProgrammerController>& playerStep) {
  PlayerStepProgrammerController* p = playerStep.get();
  return p ? p->entityPtr() : nullptr;
}

void EndlessModeEnemySpawner::onStart() { startRoutine(waitForLevelStart()); }

// Polls instead of listening, so the start is noticed up to one interval late, and the first wait
// happens even if the level is already running. While hasLevelStarted is null the wait goes on.
Routine EndlessModeEnemySpawner::waitForLevelStart() {
  co_await WaitSeconds{kStartPollSeconds};
  while (!(hasLevelStarted && hasLevelStarted->value)) co_await WaitSeconds{kStartPollSeconds};
  beginLevel();
}

// Order matters: the flow is reset before its first step is placed, and OnWaveDone is subscribed
// before anything can advance the flow. Missing positions are only logged, but a missing flow ends
// here with started_ still false, which keeps update() idle.
void EndlessModeEnemySpawner::beginLevel() {
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
  if (!spawnPositionParent) log::error("{}: no entity tagged \"SpawnPositions\"", entity().path());
  if (!levelFlowSO) {
    log::error("{}: no levelFlowSO to run", entity().path());
    return;
  }
  levelFlowSO->ResetVariables();
  waveDoneSubscription_ = levelFlowSO->OnWaveDone.add([this] { RemoveSpawners(); }, this, 0, lifetime());
  if (!playerStep) playerStep.reset(engine().findComponent<PlayerStepProgrammerController>());
  started_ = true;
  SpawnCurrentStep();
}

void EndlessModeEnemySpawner::onDestroy() { waveDoneSubscription_.reset(); }

SpawnPositions EndlessModeEnemySpawner::ValidSpawnPositions() const {
  SpawnPositions all = SpawnPositionsOf(spawnPositionParent.get());
  Entity* creature = CreatureOf(playerStep);
  // Without a creature there is no distance to keep, so every position counts.
  if (!creature) return all;
  SpawnPositions valid;
  for (Entity* p : all)
    if ((p->position() - creature->position()).length() > minDistanceToPlayer) valid.push_back(p);
  return valid;
}

void EndlessModeEnemySpawner::SpawnCurrentStep() {
  if (!levelFlowSO) return;
  SpawnPositions positions = ValidSpawnPositions();
  if (positions.empty()) {
    // Every position is too close to the creature: use them all rather than place nothing, which would
    // leave a following wait-for-kills step waiting for ever.
    positions = SpawnPositionsOf(spawnPositionParent.get());
    if (!positions.empty())
      log::warn("No spawn position is farther than {} from the creature: using all {} positions",
                minDistanceToPlayer, positions.size());
  }
  SpawnedEntities placed = levelFlowSO->Spawn(positions, entityPtr());
  for (auto& h : placed) {
    Entity* e = h.get();
    // A handle may no longer resolve to an entity; such entries are neither kept nor linked.
    if (!e) continue;
    spawnedEntities.push_back(h);
    LinkEnemy(e);
  }
}

void EndlessModeEnemySpawner::LinkEnemy(Entity* placed) {
  LinkToDeathOnce(placed, [this] { EnemyDied(); }, lifetime());
}

// Listeners such as the per-kill spawners run first, so they react to this death before the flow
// counts it and UpdateFlow() can move on.
void EndlessModeEnemySpawner::EnemyDied() {
  OnEnemyKilled.invoke();
  // Drops handles that no longer resolve, which keeps the list from growing over a long round.
  std::erase_if(spawnedEntities, [](const Handle<Entity>& h) { return !h.get(); });
  if (!levelFlowSO) return;
  levelFlowSO->EnemyKilled();
  if (levelFlowSO->UpdateFlow()) SpawnCurrentStep();
}

void EndlessModeEnemySpawner::RemoveSpawners() {
  for (auto& h : spawnedEntities) {
    Entity* e = h.get();
    if (!e) continue;
    // IEnemySpawner is not a Component, so the spawners are found by casting each component.
    // Ordinary enemies in the list fail the cast and are left alone.
    for (Component* c : e->getComponents<Component>())
      if (auto* s = dynamic_cast<IEnemySpawner*>(c)) s->DestroySpawner();
  }
}

void EndlessModeEnemySpawner::update() {
  if (!started_ || !levelFlowSO) return;
  // The flow's timer follows the world speed: a frame of 0.02 seconds at ratio 0.5 counts as 0.01.
  // With no variable set it runs at full speed.
  float ratio = timeRationWhenPlanning ? timeRationWhenPlanning->value : 1.0f;
  // The flow is asked to move on only when TickTimer() returns true, so most of the work stays in
  // the tick.
  if (levelFlowSO->TickTimer(time().deltaTime * ratio) && levelFlowSO->UpdateFlow()) SpawnCurrentStep();
}

DL_REGISTER_TYPE(EndlessModeEnemySpawner, Component) {
  t.field("timeRationWhenPlanning", &EndlessModeEnemySpawner::timeRationWhenPlanning);
  t.field("minDistanceToPlayer", &EndlessModeEnemySpawner::minDistanceToPlayer);
  t.field("playerStep", &EndlessModeEnemySpawner::playerStep);
  t.field("levelFlowSO", &EndlessModeEnemySpawner::levelFlowSO);
  t.field("spawnPositionParent", &EndlessModeEnemySpawner::spawnPositionParent);
  t.field("hasLevelStarted", &EndlessModeEnemySpawner::hasLevelStarted);
  t.method("EnemyDied", &EndlessModeEnemySpawner::EnemyDied);
  t.method("RemoveSpawners", &EndlessModeEnemySpawner::RemoveSpawners);
}

}  // namespace dl
