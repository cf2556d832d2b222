#include "game/Objects/Enemies/Movement/CoinEnemyMovementController.h"

#include "engine/core/Log.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/IntVariable.h"

namespace dl {

void CoinEnemyMovementController::Setup() { commonSetup(startingHeading()); }

void CoinEnemyMovementController::MoveUpdate() {
  float r = ratio();
  advance(direction * (r * speed), (stepTime() + rotationSpeed) * r, headingDegrees(direction));
}

void CoinEnemyMovementController::OnHitObstacle(Vec3 normal) { direction = flattenedNormal(normal); }

void CoinEnemyMovementController::SetDirection(Vec3) {
  log::error("{}: SetDirection is not implemented for CoinEnemyMovementController", entityName());
}

void CoinEnemyMovementController::OnDeath() {
  Component* manager = coinManager.get();
  if (!manager) {
    log::warn("Could not find CoinManager");
    return;
  }
  if (!coinValue) {
    log::warn("{}: no coin value set: no coins credited", entityName());
    return;
  }
  auto& reg = TypeRegistry::instance();
  const TypeInfo* type = reg.typeOf(*manager);
  const FieldInfo* field = type ? reg.findField(*type, kCoinField) : nullptr;
  if (!field) {
    log::error("{}: the coin manager has no field {}", entityName(), kCoinField);
    return;
  }
  json current = field->write(*manager);
  int64_t coins = current.is_number() ? current.get<int64_t>() : 0;
  LoadContext ctx;
  ctx.file = "CoinEnemyMovementController";
  field->read(*manager, json(coins + coinValue->value), ctx, std::string("/") + kCoinField);
}

DL_REGISTER_TYPE(CoinEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &CoinEnemyMovementController::directionSetter);
  t.field("speed", &CoinEnemyMovementController::speed);
  t.field("rotationSpeed", &CoinEnemyMovementController::rotationSpeed);
  t.field("coinValue", &CoinEnemyMovementController::coinValue);
  t.field("coinManager", &CoinEnemyMovementController::coinManager);
}

}  // namespace dl
