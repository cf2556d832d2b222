#pragma once
// A hand-made set-up: one enemy at each fixed point, and the whole set placed again `waitTime` seconds
// after the last of them died.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class StaticEnemySpawner : public Component {
 public:
  TemplateRef enemyPrefab;
  std::vector<Handle<Entity>> spawnPoints;
  float waitTime = 1;
  int numberOfEnemies = 0;  // run-time: living enemies of the current set
  bool setDirection = false;  // aims each enemy along its point's up axis (kinds that support it)

  // One of its enemies died.
  void Respawn();

 protected:
  void onCreate() override { placeAll(); }

 private:
  void placeAll();
  Routine refill();
};

}  // namespace dl
