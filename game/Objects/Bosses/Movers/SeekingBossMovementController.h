#pragma once
// The seeking boss keeps away from the creature: it sets off heading away from it, turns a quarter
// clockwise whenever the creature comes within `isCloseToPlayer` (at most every `waitForNextTurn`
// seconds), and keeps releasing copies of `bulletsToSpawn` from its shoot points.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class SeekingBossMovementController : public OrdinaryEnemyMovementController {
 public:
  Handle<Component> player;  // the creature's path runner, found when it first runs
  float isCloseToPlayer = 1;
  float waitForNextTurn = 2;
  float waitTimer = 0;
  std::vector<Handle<Entity>> shootPositions;
  TemplateRef bulletsToSpawn;
  float timeBetweenShot = 1;
  float shootTimer = 0;
  bool hasShot = false;
  float numberOfEnemiesToSpawnAtStart = 3;

  void SetDirection(Vec3 newDirection) override { direction = newDirection; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override { direction = normal; }

 protected:
  void onStart() override;
  void update() override;
  void fixedUpdate() override { MoveUpdate(); }

 private:
  void shootFrom(Entity* point);
  bool warnedShootPoints_ = false;
};

}  // namespace dl
