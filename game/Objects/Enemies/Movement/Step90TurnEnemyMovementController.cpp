/*
 * Moves along a heading and swaps it for one of its two perpendiculars whenever a countdown runs
 * out. A hit or SetDirection replaces the heading but leaves the countdown running, so a turn can
 * follow soon after a bounce.
 */
#include "game/Objects/Enemies/Movement/Step90TurnEnemyMovementController.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"

namespace dl {

void Step90TurnEnemyMovementController::Setup() {
  commonSetup(startingHeading());
  turnTimer = timeBetweenTurn;
}

void Step90TurnEnemyMovementController::MoveUpdate() {
  float dt = stepTime();
  turnTimer -= dt;
  if (turnTimer < 0) {
    // Restarts from the full interval and drops the overshoot, so a long step still makes a single
    // turn.
    turnTimer = timeBetweenTurn;
    Vec3 d = direction;
    // Heading (1, 0) becomes (0, -1) or (0, 1); the length is kept.
    direction = Engine::current().system<Random>().value01() > 0.5f ? Vec3{d.y, -d.x, d.z} : Vec3{-d.y, d.x, d.z};
  }
  float r = ratio();
  advance(direction * (r * speed), (dt + rotationSpeed) * r, headingDegrees(direction));
}

void Step90TurnEnemyMovementController::OnHitObstacle(Vec3 normal) { direction = flattenedNormal(normal); }
void Step90TurnEnemyMovementController::SetDirection(Vec3 d) { direction = d; }

DL_REGISTER_TYPE(Step90TurnEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &Step90TurnEnemyMovementController::directionSetter);
  t.field("speed", &Step90TurnEnemyMovementController::speed);
  t.field("rotationSpeed", &Step90TurnEnemyMovementController::rotationSpeed);
  t.field("timeBetweenTurn", &Step90TurnEnemyMovementController::timeBetweenTurn);
  t.field("turnTimer", &Step90TurnEnemyMovementController::turnTimer);
}

}  // namespace dl
