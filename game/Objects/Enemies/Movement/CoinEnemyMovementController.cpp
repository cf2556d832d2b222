/*
 * Drives an enemy straight ahead and pays out coins when it dies. Setup runs at creation and,
 * through the shared set-up, links OnDeath to the DeathController. From then on each physics step
 * advances along the heading, which changes only on contact or from outside.
 */
#include "game/Objects/Enemies/Movement/CoinEnemyMovementController.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Progression/Currency/CoinManager.h"

namespace dl {

void CoinEnemyMovementController::Setup() { commonSetup(startingHeading()); }

void CoinEnemyMovementController::MoveUpdate() {
  float r = ratio();
  // The ratio scales travel and turning alike: with a 0.02 s step, rotationSpeed 0.1 and ratio
  // 0.5, each step closes 0.06 of the remaining angle.
  advance(direction * (r * speed), (stepTime() + rotationSpeed) * r, headingDegrees(direction));
}

// Not a mirror reflection: it leaves along the contact normal, whatever the angle of arrival.
void CoinEnemyMovementController::OnHitObstacle(Vec3 normal) { direction = flattenedNormal(normal); }

void CoinEnemyMovementController::SetDirection(Vec3) {
  log::error("{}: SetDirection is not implemented for CoinEnemyMovementController", entityName());
}

void CoinEnemyMovementController::OnDeath() {
  if (!coinManager) {
    log::warn("Could not find CoinManager");
    return;
  }
  if (!coinValue) {
    log::warn("{}: no coin value set: no coins credited", entityName());
    return;
  }
  coinManager->AddTempCoins(coinValue->value);
}

DL_REGISTER_TYPE(CoinEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &CoinEnemyMovementController::directionSetter);
  t.field("speed", &CoinEnemyMovementController::speed);
  t.field("rotationSpeed", &CoinEnemyMovementController::rotationSpeed);
  t.field("coinValue", &CoinEnemyMovementController::coinValue);
  t.field("coinManager", &CoinEnemyMovementController::coinManager);
}

}  // namespace dl
