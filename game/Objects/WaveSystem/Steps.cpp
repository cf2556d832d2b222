/*
 * Places what the wave steps ask for and builds steps at run time. Enemies go through
 * Step::SpawnEnemy and spawner entities through placeSpawner, and each Spawn returns handles to
 * what was really placed. A full spawn step keeps no progress, a spawner step marks itself done on
 * its first Spawn, and a wait step is done by counting kills. Wave calls Spawn and then
 * IsStepDone, so what Spawn leaves behind decides whether the next step follows in the same call.
 */
#include "game/Objects/WaveSystem/Steps.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/Objects/WaveSystem/EnemyControllerHolderSO.h"
#include "game/Objects/WaveSystem/EnemyKillSpawner.h"
#include "game/Objects/WaveSystem/EnemyTimerSpawner.h"

namespace dl {

// ---------------------------------------------------------------- Step helpers

Entity* Step::SpawnEnemy(const TemplateRef& enemyTemplate, Entity* spawnPosition, Entity* spawnParent,
                         float spawnOffsetAmount) {
  if (!enemyTemplate.valid()) {
    log::error("No enemy template to place: the enemy table lacks this kind");
    return nullptr;
  }
  Vec3 at{0, 0, 0};
  float rotation = 0;
  // Without a spawn position the enemy goes to the parent's place with rotation 0, and without a
  // parent to the origin.
  if (spawnPosition) {
    at = spawnPosition->position();
    rotation = spawnPosition->rotation();
  } else if (spawnParent) {
    at = spawnParent->position();
  }
  // Normalising turns the random point into a pure direction, so the enemy lands a full
  // spawnOffsetAmount away rather than somewhere within it. From position (2, 3), direction (0.6,
  // 0.8) and offset 0.5 give (2.3, 3.4).
  Vec2 dir = Engine::current().system<Random>().insideUnitCircle().normalized();
  at = Vec3{at.x + dir.x * spawnOffsetAmount, at.y + dir.y * spawnOffsetAmount, 0};
  return instantiate(enemyTemplate, at, rotation, spawnParent);
}

Entity* Step::GetRandomSpawnPosition(const SpawnPositions& spawnPositions) {
  // The draw below needs at least one entry. SpawnEnemy accepts the nullptr and falls back to the
  // parent.
  if (spawnPositions.empty()) return nullptr;
  return spawnPositions[Engine::current().system<Random>().below(static_cast<uint32_t>(spawnPositions.size()))];
}

// ---------------------------------------------------------------- FullSpawnStep

SpawnedEntities FullSpawnStep::Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) {
  SpawnedEntities placed;
  // Zero or fewer places nothing, yet IsStepDone is still true, so the wave moves on.
  if (numberToSpawn <= 0) return placed;
  if (!enemyControllerHolderSO) {
    log::error("FullSpawnStep {}: no enemyControllerHolderSO, nothing placed", name());
    return placed;
  }
  // With no position at all the enemies still come (at the parent), so that a following wait step can
  // be met.
  if (spawnPositions.empty())
    log::warn("FullSpawnStep {}: no spawn position given, placing at the spawn parent", name());
  for (int i = 0; i < numberToSpawn; ++i) {
    TemplateRef enemy = enemyControllerHolderSO->GetEnemy(enemyTypeToSpawn);
    // Each enemy draws its own position, so several may share one. Failed copies are left out, so
    // the result can hold fewer than numberToSpawn.
    if (Entity* e = SpawnEnemy(enemy, GetRandomSpawnPosition(spawnPositions), spawnParent, spawnOffset))
      placed.emplace_back(e);
  }
  return placed;
}

std::shared_ptr<FullSpawnStep> FullSpawnStep::Build(EnemyType enemyTypeToSpawn, int numberToSpawn,
                                                    EnemyControllerHolderSO* enemyHolder) {
  // spawnOffset keeps its default of 1. The holder is stored as a plain pointer, so it must
  // outlive the step; the step itself lives on through the returned pointer, which Wave::AddStep
  // can take over.
  auto s = std::make_shared<FullSpawnStep>();
  s->enemyTypeToSpawn = enemyTypeToSpawn;
  s->numberToSpawn = numberToSpawn;
  s->enemyControllerHolderSO = enemyHolder;
  return s;
}

// ---------------------------------------------------------------- spawner steps

namespace {
// Copies a step-spawner template under the parent; nullptr (logged) when the template gives nothing.
template <typename S>
S* placeSpawner(const TemplateRef& templ, Entity* spawnParent, const std::string& stepName, Entity** placed) {
  *placed = nullptr;
  if (!templ.valid()) {
    log::error("{}: no spawner template set, nothing placed", stepName);
    return nullptr;
  }
  // The spawner entity starts at the parent's place with rotation 0; the step's spawn positions
  // play no part.
  Vec3 at = spawnParent ? spawnParent->position() : Vec3{0, 0, 0};
  Entity* e = instantiate(templ, at, 0, spawnParent);
  if (!e) return nullptr;
  *placed = e;
  // `placed` is already set here, so an entity that lacks the component is still reported to the
  // calling step, which returns it among the placed entities without setting it up.
  S* spawner = e->getComponent<S>();
  if (!spawner) log::error("{}: template {} has no spawner component", stepName, templ.name);
  return spawner;
}
}  // namespace

SpawnedEntities SpawnOnTimerStep::Spawn(const SpawnPositions&, Entity* spawnParent) {
  // A second call in the same round places nothing; ResetVariables clears the flag for the next
  // one.
  if (hasBeenSpawned) return {};
  // Marked even when the template fails, so the wave is not held on this step for good.
  hasBeenSpawned = true;
  Entity* placed = nullptr;
  if (auto* spawner = placeSpawner<EnemyTimerSpawner>(enemyTimedSpawner, spawnParent, "SpawnOnTimerStep " + name(), &placed))
    spawner->SetupSpawner(spawnType, static_cast<float>(timeBetweenSpawn));
  if (!placed) return {};
  return {Handle<Entity>(placed)};
}

std::shared_ptr<SpawnOnTimerStep> SpawnOnTimerStep::Build(EnemyType enemyTypeToSpawn, int timeBetweenSpawn,
                                                          const TemplateRef& enemyTimedSpawner) {
  auto s = std::make_shared<SpawnOnTimerStep>();
  s->spawnType = enemyTypeToSpawn;
  s->timeBetweenSpawn = timeBetweenSpawn;
  s->enemyTimedSpawner = enemyTimedSpawner;
  return s;
}

SpawnedEntities SpawnPerKillStep::Spawn(const SpawnPositions&, Entity* spawnParent) {
  if (hasBeenSpawned) return {};
  // Set before placing, so IsStepDone turns true even when the template gives nothing, and
  // Wave::Spawn goes on to the next step in the same call.
  hasBeenSpawned = true;
  Entity* placed = nullptr;
  if (auto* spawner = placeSpawner<EnemyKillSpawner>(enemyKillSpawner, spawnParent, "SpawnPerKillStep " + name(), &placed))
    spawner->SetupSpawner(enemyTypeToSpawn, static_cast<float>(spawnsPerKill));
  // Tests the entity, not the spawner component, so whatever stands in the scene is handed to the
  // caller.
  if (!placed) return {};
  return {Handle<Entity>(placed)};
}

std::shared_ptr<SpawnPerKillStep> SpawnPerKillStep::Build(EnemyType enemyTypeToSpawn, int spawnsPerKill,
                                                          EnemyControllerHolderSO* enemyHolder,
                                                          const TemplateRef& enemyKillSpawner) {
  auto s = std::make_shared<SpawnPerKillStep>();
  s->enemyTypeToSpawn = enemyTypeToSpawn;
  s->spawnsPerKill = spawnsPerKill;
  s->enemyControllerHolderSO = enemyHolder;
  s->enemyKillSpawner = enemyKillSpawner;
  return s;
}

// With 0 the step is done at once, since kills starts at 0; with 3 it holds the wave until the
// third EnemyKilled call.
std::shared_ptr<WaitForKillsStep> WaitForKillsStep::Build(int waitForKills) {
  auto s = std::make_shared<WaitForKillsStep>();
  s->waitForKills = waitForKills;
  return s;
}

// ---------------------------------------------------------------- registration

DL_REGISTER_ABSTRACT(Step, Asset) {
  t.field("enemyControllerHolderSO", &Step::enemyControllerHolderSO);
  // ResetVariables is virtual, so a call through this entry runs the override of the actual step
  // kind.
  t.method("ResetVariables", &Step::ResetVariables);
}
DL_REGISTER_TYPE(FullSpawnStep, Step) {
  t.field("enemyTypeToSpawn", &FullSpawnStep::enemyTypeToSpawn);
  t.field("numberToSpawn", &FullSpawnStep::numberToSpawn).range(0, 1000);
  t.field("spawnOffset", &FullSpawnStep::spawnOffset);
}
DL_REGISTER_TYPE(SpawnOnTimerStep, Step) {
  t.field("enemyTimedSpawner", &SpawnOnTimerStep::enemyTimedSpawner);
  t.field("spawnType", &SpawnOnTimerStep::spawnType);
  t.field("timeBetweenSpawn", &SpawnOnTimerStep::timeBetweenSpawn);
  // Run-time progress listed beside the settings: Spawn sets it and ResetVariables clears it.
  t.field("hasBeenSpawned", &SpawnOnTimerStep::hasBeenSpawned);
}
DL_REGISTER_TYPE(SpawnPerKillStep, Step) {
  t.field("enemyKillSpawner", &SpawnPerKillStep::enemyKillSpawner);
  t.field("enemyTypeToSpawn", &SpawnPerKillStep::enemyTypeToSpawn);
  t.field("spawnsPerKill", &SpawnPerKillStep::spawnsPerKill).range(0, 100);
  t.field("hasBeenSpawned", &SpawnPerKillStep::hasBeenSpawned);
}
DL_REGISTER_TYPE(WaitForKillsStep, Step) {
  t.field("waitForKills", &WaitForKillsStep::waitForKills);
  t.field("kills", &WaitForKillsStep::kills);
}

}  // namespace dl
