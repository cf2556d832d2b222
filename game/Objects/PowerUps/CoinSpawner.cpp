/*
 * Alternates between a countdown and a wait: update counts down, places a coin and sets
 * activeEnemy, and OnCoinCollected, hooked to that coin's death, clears it and restarts the
 * countdown. Spawn points are the children of one parent entity, gathered anew for each attempt. A
 * failed attempt changes neither the count nor the flag, so the next update tries again.
 */
#include "game/Objects/PowerUps/CoinSpawner.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

void CoinSpawner::onCreate() {
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
  numberOfCoinsSpawned = 0;
  activeEnemy = false;
  // The first coin waits the full delay too.
  lastEnemyKilledTimer = timeToWaitBeforeSpawningANewCoin;
}

void CoinSpawner::update() {
  // Without a limit variable no coin is placed. The value is read every frame, so a change during
  // the round takes effect.
  int most = maxCoinsSpawnable ? maxCoinsSpawnable->value : 0;
  if (numberOfCoinsSpawned >= most || activeEnemy) return;
  lastEnemyKilledTimer -= time().deltaTime;
  // The timer stays at or below zero while the arena is missing, so the coin appears on the first
  // frame that offers a spawn point.
  if (lastEnemyKilledTimer > 0) return;
  // The arena (and its spawn points) is placed by the level after the round scene loaded.
  if (!spawnPositionParent) spawnPositionParent.reset(engine().findWithTag("SpawnPositions"));
  Entity* parent = spawnPositionParent.get();
  if (!parent) return;
  std::vector<Entity*> points;
  for (Entity* c : parent->children())
    if (c && !c->isDestroyed()) points.push_back(c);
  if (points.empty()) return;
  // The empty check above guarantees at least one point to draw from; with three points the index
  // is 0, 1 or 2.
  Entity* point = points[engine().system<Random>().below(static_cast<uint32_t>(points.size()))];
  Entity* coin = instantiate(coinPrefab, point->position(), point->rotation(), entityPtr());
  if (!coin) return;
  if (auto* death = coin->getComponent<DeathController>())
    death->OnDieCallbacks.addPersistent([this] { OnCoinCollected(); }, this, 0, lifetime());
  else
    log::warn("{}: the coin {} has no DeathController; its death cannot be heard", entity().path(), coin->name());
  activeEnemy = true;
  ++numberOfCoinsSpawned;
}

void CoinSpawner::OnCoinCollected() {
  // The count is not lowered here, so the limit covers all coins placed, not those alive at once.
  activeEnemy = false;
  lastEnemyKilledTimer = timeToWaitBeforeSpawningANewCoin;
}

DL_REGISTER_TYPE(CoinSpawner, Component) {
  t.field("maxCoinsSpawnable", &CoinSpawner::maxCoinsSpawnable);
  t.field("numberOfCoinsSpawned", &CoinSpawner::numberOfCoinsSpawned);
  t.field("coinPrefab", &CoinSpawner::coinPrefab);
  t.field("lastEnemyKilledTimer", &CoinSpawner::lastEnemyKilledTimer);
  t.field("activeEnemy", &CoinSpawner::activeEnemy);
  t.field("timeToWaitBeforeSpawningANewCoin", &CoinSpawner::timeToWaitBeforeSpawningANewCoin);
  t.field("spawnPositionParent", &CoinSpawner::spawnPositionParent);
  t.method("OnCoinCollected", &CoinSpawner::OnCoinCollected);
}

}  // namespace dl
