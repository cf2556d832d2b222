#pragma once
// The snake boss's head: roams along its heading, reflecting off walls. Armoured while any body part
// lives (Normal); alone (JustHead) it moves `speedBoostMultiplier` times as fast and can be struck; its
// death (bound in the boss's template) makes it Dead.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"

namespace dl {

class Collider2D;
class FloatVariable;
class Rigidbody2D;

enum class SnakeBossState : int32_t { Normal = 0, JustHead = 1, Dead = 2 };

class SnakeHeadController : public EnemyMovementController {
 public:
  FloatVariable* planningMovementSpeedMultiplier = nullptr;  // the world speed ratio
  FloatVariable* movementSpeed = nullptr;                    // base speed, world units per second
  float fallbackSpeed = 1.5f;                                // when no speed value is set
  float rotationSpeed = 1;
  Handle<Rigidbody2D> rb;
  LayerMask obstacleLayer = 0;
  Handle<Collider2D> objCollider;
  SnakeBossState bossState = SnakeBossState::Normal;
  float speedBoostMultiplier = 2;

  bool IsAlive() const { return bossState != SnakeBossState::Dead; }
  bool IsVulnerable() const { return bossState == SnakeBossState::JustHead; }
  void SetStateTo(SnakeBossState next) { bossState = next; }
  void SetStateToInt(int next);
  void OnDeath() { bossState = SnakeBossState::Dead; }

  void SetDirection(Vec3 newDirection) override;  // not supported
  bool SupportsSetDirection() const override { return false; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;

 protected:
  void onCreate() override;
  void fixedUpdate() override { MoveUpdate(); }

 private:
  float ratio() const;
};

}  // namespace dl
