/*
 * Moves an enemy along a heading with a cosine swing to the side. The swing needs
 * normalToDirection to match direction, so Setup and head() renew both together. Setup leaves the
 * phase alone: an enemy enabled again continues its swing where it stopped.
 */
#include "game/Objects/Enemies/Movement/ZigZagEnemyMovementController.h"

#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace dl {

namespace {
// Heading (1, 0) gives (0, -1).
Vec3 perpendicular(Vec3 d) { return Vec3{d.y, -d.x, 0}.normalized(); }
}  // namespace

void ZigZagEnemyMovementController::Setup() {
  commonSetup(startingHeading());
  normalToDirection = perpendicular(direction);
}

Vec3 ZigZagEnemyMovementController::weavingHeading() const {
  // With heading (1, 0), amplitude 1 and phase 0 the result is (1, -1), about 1.41 long; at a
  // quarter turn of phase it is (1, 0). The enemy is therefore faster at the wide ends of the
  // swing.
  return direction + normalToDirection * (std::cos(zigZagAmount) * zigZagAmplitude);
}

void ZigZagEnemyMovementController::MoveUpdate() {
  float r = ratio();
  zigZagAmount += zigZagSpeed * kDeg2Rad * r;  // per step, not per second
  Vec3 h = weavingHeading();
  float face = headingDegrees(h);
  advance(h * (r * speed), (stepTime() + rotationSpeed) * r, face);
}

void ZigZagEnemyMovementController::head(Vec3 d) {
  direction = flattenedNormal(d);
  normalToDirection = perpendicular(direction);
}

void ZigZagEnemyMovementController::OnHitObstacle(Vec3 normal) { head(normal); }
void ZigZagEnemyMovementController::SetDirection(Vec3 d) { head(d); }

DL_REGISTER_TYPE(ZigZagEnemyMovementController, OrdinaryEnemyMovementController) {
  t.field("directionSetter", &ZigZagEnemyMovementController::directionSetter);
  t.field("speed", &ZigZagEnemyMovementController::speed);
  t.field("rotationSpeed", &ZigZagEnemyMovementController::rotationSpeed);
  t.field("zigZagAmount", &ZigZagEnemyMovementController::zigZagAmount);
  t.field("zigZagAmplitude", &ZigZagEnemyMovementController::zigZagAmplitude);
  t.field("zigZagSpeed", &ZigZagEnemyMovementController::zigZagSpeed);
  t.field("normalToDirection", &ZigZagEnemyMovementController::normalToDirection);
}

}  // namespace dl
