#pragma once
// A coin carrier: travels straight, bounces, and credits `coinValue` coins to the wallet's round
// collection (its currentRoundCollectedCoins) on every death, whoever caused it.
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"

namespace dl {

class CoinManager;
class IntVariable;

class CoinEnemyMovementController : public OrdinaryEnemyMovementController {
 public:
  IntVariable* coinValue = nullptr;
  CoinManager* coinManager = nullptr;  // the wallet (an asset: "@BitsWallet")

  void SetDirection(Vec3 newDirection) override;  // not supported: logs an error, changes nothing
  bool SupportsSetDirection() const override { return false; }
  void MoveUpdate() override;
  void Setup() override;
  void OnHitObstacle(Vec3 normal) override;
  void OnDeath() override;

 protected:
  void onCreate() override { Setup(); }
};

}  // namespace dl
