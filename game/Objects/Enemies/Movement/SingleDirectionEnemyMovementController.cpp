/*
 * Steers an enemy with two vectors. Setup makes them equal, a hit or SetDirection replaces only
 * `direction`, and MoveUpdate closes the gap while it moves the enemy. Setup has to run before the
 * first MoveUpdate, or the blend starts from whatever currentDirection happens to hold.
 */
#include "game/Objects/Enemies/Movement/SingleDirectionEnemyMovementController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Movement/EyeController.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"

namespace dl {

void SingleDirectionEnemyMovementController::look(Vec3 dir) {
  if (EyeController* eyes = eyeController.get()) eyes->LookInDirection(dir);
}

void SingleDirectionEnemyMovementController::Setup() {
  commonSetup(startingHeading());
  currentDirection = direction;
  look(direction);
  if (!dutsoSettings) log::error("{}: no DutsoSettingsSO set: it will not move", entityName());
}

void SingleDirectionEnemyMovementController::MoveUpdate() {
  // Steering runs whether or not the enemy is alive; a fixed share per step, whatever the step.
  currentDirection = Vec3::lerp(currentDirection, direction, directionRotationSpeed);
  float face = headingDegrees(direction);
  // Without the asset the blend above still runs, but the enemy does not advance.
  if (!dutsoSettings) return;
  float r = ratio(), dt = stepTime();
  // currentDirection is not normalized, so a bounce also slows the enemy: turning from x = 1 to x
  // = -1 with a blend of 0.4 gives 0.2, then -0.28, then -0.568.
  advance(currentDirection * (r * dutsoSettings->speed), dt * dutsoSettings->rotationSpeed * r, face);
}

void SingleDirectionEnemyMovementController::OnHitObstacle(Vec3 normal) {
  direction = flattenedNormal(normal);
  look(direction);
}

// The setter entity receives the vector as given; only the heading is flattened.
void SingleDirectionEnemyMovementController::SetDirection(Vec3 d) {
  randomizeDirection = false;
  if (Entity* s = directionSetter.get()) s->setLocalPosition(d);
  direction = flattenedNormal(d);
  look(direction);
}

DL_REGISTER_TYPE(SingleDirectionEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &SingleDirectionEnemyMovementController::directionSetter);
  t.field("dutsoSettings", &SingleDirectionEnemyMovementController::dutsoSettings);
  t.field("eyeController", &SingleDirectionEnemyMovementController::eyeController);
  t.field("directionRotationSpeed", &SingleDirectionEnemyMovementController::directionRotationSpeed);
  t.field("currentDirection", &SingleDirectionEnemyMovementController::currentDirection);
}

}  // namespace dl
