/*
 * Picks random spawn positions once, at start, and swaps each for a block. The candidate list is
 * read a single time and shrinks with every pick, so two blocks cannot share a position, while
 * destroying the position entity keeps it from SpawnPositionsOf for later callers.
 */
#include "game/Objects/WaveSystem/BlockObstacleSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "game/Objects/WaveSystem/EndlessModeEnemySpawner.h"

namespace dl {

void BlockObstacleSpawner::onStart() {
  if (!playerStep) playerStep.reset(engine().findComponent<PlayerStepProgrammerController>());
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
  SpawnPositions candidates = SpawnPositionsOf(spawnPositionParent.get());
  const size_t positions = candidates.size();
  Entity* creature = CreatureOf(playerStep);
  for (int n = 0; n < numberOfBlockObstacles; ++n) {
    // With 3 positions and 5 blocks, three passes place blocks and the fourth logs and stops.
    if (candidates.empty()) {
      log::warn("BlockObstacleSpawner: only {} spawn positions for {} blocks; no position left for the rest",
                positions, numberOfBlockObstacles);
      return;
    }
    size_t pick = Engine::current().system<Random>().below(static_cast<uint32_t>(candidates.size()));
    // Redraws are bounded so that the loop ends even when every position is close to the creature;
    // the last draw is then used whatever its distance. Without a creature the first draw stands.
    for (int redraw = 0; creature && redraw < kMaxRedraws; ++redraw) {
      if ((candidates[pick]->position() - creature->position()).length() >= minDistanceToPlayer) break;
      pick = Engine::current().system<Random>().below(static_cast<uint32_t>(candidates.size()));
    }
    Entity* at = candidates[pick];
    // Taken out of the candidates at once: its destruction only takes effect at the frame's safe point.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    // The position's place and rotation are read before it is destroyed. It is used up even when
    // no block could be made, but only a made block is counted.
    if (instantiate(blockPrefab, at->position(), at->rotation(), entityPtr())) ++placed_;
    at->destroy();
  }
}

DL_REGISTER_TYPE(BlockObstacleSpawner, Component) {
  t.field("spawnPositionParent", &BlockObstacleSpawner::spawnPositionParent);
  t.field("playerStep", &BlockObstacleSpawner::playerStep);
  t.field("blockPrefab", &BlockObstacleSpawner::blockPrefab);
  t.field("numberOfBlockObstacles", &BlockObstacleSpawner::numberOfBlockObstacles).range(0, 100);
  t.field("minDistanceToPlayer", &BlockObstacleSpawner::minDistanceToPlayer);
}

}  // namespace dl
