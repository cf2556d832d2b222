#pragma once
// A coin carrier: travels straight, bounces, and credits `coinValue` coins to the round's collected
// coins on every death, whoever caused it.
//
// The coin manager is reached through its registered field "currentRoundCollectedCoins", so the mover
// needs no more of the wallet than that one number.
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class IntVariable;

class CoinEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  static constexpr const char* kCoinField = "currentRoundCollectedCoins";

  IntVariable* coinValue = nullptr;
  Handle<Component> coinManager;  // the scene's CoinManager

  void SetDirection(Vec3 newDirection) override;  // not supported: logs an error, changes nothing
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;
  void OnDeath() override;

 protected:
  void onCreate() override { Setup(); }
};

}  // namespace dl
