#pragma once
// Turns a quarter at random every `timeBetweenTurn` seconds. Its turn timer runs on the plain step
// time, not the world speed ratio: with the ratio at 0 it keeps turning where it stands.
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class Step90TurnEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  float timeBetweenTurn = 1;
  float turnTimer = 0;  // countdown (run-time)

  void SetDirection(Vec3 newDirection) override;  // taken as it is (not flattened or normalized)
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;

 protected:
  void onCreate() override { Setup(); }
};

}  // namespace dl
