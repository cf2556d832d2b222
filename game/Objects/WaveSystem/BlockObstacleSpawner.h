#pragma once
// Random block obstacles of an arena: when it first runs, places `numberOfBlockObstacles` blocks on
// spawn positions away from the creature and takes each used position away, so that no later block or
// enemy spawner uses it. With fewer positions than blocks it stops once every position is taken.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class PlayerStepProgrammerController;

class BlockObstacleSpawner : public Component {
 public:
  static constexpr int kMaxRedraws = 1000;

  Handle<Entity> spawnPositionParent;  // the "SpawnPositions" entity, found by tag when not set
  Handle<PlayerStepProgrammerController> playerStep;
  TemplateRef blockPrefab;
  int numberOfBlockObstacles = 5;
  float minDistanceToPlayer = 3;

  int placedBlocks() const { return placed_; }

 protected:
  void onStart() override;

 private:
  int placed_ = 0;
};

}  // namespace dl
