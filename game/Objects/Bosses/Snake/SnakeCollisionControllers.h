#pragma once
// The snake boss's verdicts. A body part is struck only while its window is open and only side-on (within
// `minAngleForHit` of either side's normal); otherwise the creature crashes. The head is armoured while
// parts live, then can be struck from anywhere but behind.
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"

namespace dl {

class DeathController;
class ShapeRenderer;
class SnakeBodyController;
class SnakeBossAttackStatusController;
class SnakeHeadController;

class SnakeBossBodyCollisionController : public AttackCollisionController {
 public:
  Handle<SnakeBodyController> snakeBody;
  Handle<SnakeBossAttackStatusController> snakeBossAttackStatusController;
  Handle<DeathController> deathController;
  float minAngleForHit = 40;
  BoundEvent<> OnSuccesfulHit;
  Handle<ShapeRenderer> bodyRend;

  CollisionResult CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll, bool isInvincible) override;
  void OnDeath(Entity* hitBy) override;

 protected:
  void onCreate() override;
};

class SnakeHeadCollisionController : public AttackCollisionController {
 public:
  Handle<SnakeHeadController> snakeHead;
  Handle<DeathController> deathController;
  float minAngleForHit = 40;
  BoundEvent<> OnSuccesfulHit;
  Handle<ShapeRenderer> bodyRend;

  CollisionResult CalculateCollision(Vec3 position, Vec3 movementDirection, Entity* coll, bool isInvincible) override;
  void OnDeath(Entity* hitBy) override;

 protected:
  void onCreate() override;
};

}  // namespace dl
