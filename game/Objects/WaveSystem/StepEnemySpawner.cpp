/*
 * Chooses a spawn position away from the player and places one enemy there on behalf of the step
 * spawners. The scene parts are looked up on demand and kept in handles, so a later call searches
 * again only for a handle that is empty. An enemy is linked to the flow runner only after it has
 * really been placed.
 */
#include "game/Objects/WaveSystem/StepEnemySpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"
#include "game/Objects/WaveSystem/EnemyControllerHolderSO.h"
#include "game/Objects/WaveSystem/Step.h"

namespace dl {

void StepEnemySpawner::findRunner() {
  // A runner already set is kept; the scene is searched only when the handle is empty.
  if (!endlessModeEnemySpawner) endlessModeEnemySpawner.reset(engine().findComponent<EndlessModeEnemySpawner>());
  if (!endlessModeEnemySpawner) log::warn("{}: no EndlessModeEnemySpawner in the scene", entity().path());
}

void StepEnemySpawner::findSceneParts() {
  if (!playerStep) playerStep.reset(engine().findComponent<PlayerStepProgrammerController>());
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
}

Entity* StepEnemySpawner::InstantiateEnemyAtRandomPosition() {
  // onStart makes this call too; repeating it fills any handle still empty, so placing does not
  // depend on onStart having run.
  findSceneParts();
  SpawnPositions positions = SpawnPositionsOf(spawnPositionParent.get());
  if (positions.empty()) {
    log::error("{}: no spawn positions (an entity tagged \"SpawnPositions\" with children) to place at",
               entity().path());
    return nullptr;
  }
  // Without a creature the redraw loop is skipped and the first draw stands.
  Entity* creature = CreatureOf(playerStep);
  Entity* chosen = positions[Engine::current().system<Random>().below(static_cast<uint32_t>(positions.size()))];
  // Too close counts only strictly below the distance; after the redraws the last draw is kept.
  for (int redraw = 0; creature && redraw < kMaxRedraws; ++redraw) {
    // With a minimum of 1, a position 0.6 away is redrawn and one exactly 1 away is kept. The test
    // measures to the position itself; SpawnEnemy adds spawnOffset afterwards.
    if ((chosen->position() - creature->position()).length() >= minDistanceToPlayer) break;
    chosen = positions[Engine::current().system<Random>().below(static_cast<uint32_t>(positions.size()))];
  }
  TemplateRef enemy = enemyControllerHolder ? enemyControllerHolder->GetEnemy(enemyType) : TemplateRef{};
  if (!enemyControllerHolder) log::error("{}: no enemyControllerHolder", entity().path());
  Entity* placed = Step::SpawnEnemy(enemy, chosen, entityPtr(), spawnOffset);
  if (!placed) return nullptr;
  if (!endlessModeEnemySpawner) findRunner();
  // Without a runner the enemy still stays in the scene, but its death is not linked here.
  if (EndlessModeEnemySpawner* runner = endlessModeEnemySpawner.get()) runner->LinkEnemy(placed);
  return placed;
}

DL_REGISTER_ABSTRACT(StepEnemySpawner, Component) {
  t.field("minDistanceToPlayer", &StepEnemySpawner::minDistanceToPlayer);
  t.field("playerStep", &StepEnemySpawner::playerStep);
  t.field("enemyControllerHolder", &StepEnemySpawner::enemyControllerHolder);
  t.field("enemyType", &StepEnemySpawner::enemyType);
  t.field("spawnPositionParent", &StepEnemySpawner::spawnPositionParent);
  t.field("spawnOffset", &StepEnemySpawner::spawnOffset);
  t.field("endlessModeEnemySpawner", &StepEnemySpawner::endlessModeEnemySpawner);
  t.field("isActive", &StepEnemySpawner::isActive);
  t.method("DestroySpawner", &StepEnemySpawner::DestroySpawner);
}

}  // namespace dl
