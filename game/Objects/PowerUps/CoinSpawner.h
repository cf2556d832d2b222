#pragma once
// Places the coin carrier: one at a time at a spawn point chosen uniformly, the next
// `timeToWaitBeforeSpawningANewCoin` seconds after the last one died, at most `maxCoinsSpawnable`
// in a round. A coin that never dies holds the next one back.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class IntVariable;

class CoinSpawner : public Component {
 public:
  IntVariable* maxCoinsSpawnable = nullptr;
  int numberOfCoinsSpawned = 0;
  TemplateRef coinPrefab;
  float lastEnemyKilledTimer = 0;  // countdown to the next coin
  bool activeEnemy = false;        // a coin is on the field
  float timeToWaitBeforeSpawningANewCoin = 2;
  Handle<Entity> spawnPositionParent;  // looked up by the tag "SpawnPositions" when not set

  void OnCoinCollected();

 protected:
  void onCreate() override;
  void update() override;
};

}  // namespace dl
