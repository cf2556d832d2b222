#pragma once
// A pick-up in the arena: it stands still, ages (more slowly while the player plans) and vanishes when
// its lifetime is over; struck by the creature it dies like an enemy and its effect goes through the
// round's GlobalPowerUpController.
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"

namespace dl {

class DeathController;
class FloatVariable;
class GlobalPowerUpController;
class PowerUpInfoScriptable;

class PickUpController : public EnemyMovementController {
 public:
  Handle<DeathController> deathController;
  Handle<GlobalPowerUpController> pickupController;  // found in the scene when created
  PowerUpInfoScriptable* info = nullptr;
  FloatVariable* timeTillDespawn = nullptr;  // the lifetime, seconds
  float despawnTimer = 0;
  FloatVariable* ratioPlanning = nullptr;  // the planning-speed ratio
  int amount = 0;

  PowerUpInfoScriptable* GetPowerUpScriptable() const { return info; }
  int GetAmount() const { return amount; }
  void SetDirection(Vec3 newDirection) override { direction = newDirection; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3) override {}
  void OnDeath();

 protected:
  void onCreate() override;
  void update() override { MoveUpdate(); }
};

}  // namespace dl
