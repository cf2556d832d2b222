#include "game/Objects/Enemies/Movement/EyeController.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"

namespace dl {

void EyeController::LookInDirection(Vec3 dir) {
  lookDirection = dir;
  // Signed angle from (1, 0) to the direction; a zero direction keeps the angle it had.
  if (dir.x != 0 || dir.y != 0) lookAngle = std::atan2(dir.y, dir.x) * kRad2Deg;
}

void EyeController::lateUpdate() {
  const float next = lerpAngleDegrees(currentAngle, lookAngle, lookSpeed);
  Entity& e = entity();
  const float parentRot = e.parent() ? e.parent()->rotation() : 0;
  // Settled eyes on a body that did not turn: nothing to write (most enemies, most frames).
  if (placed_ && next == currentAngle && parentRot == placedParentRot_ && e.localRotation() == placedLocal_) return;
  currentAngle = next;
  placedLocal_ = currentAngle - parentRot;
  e.setLocalRotation(placedLocal_);  // the world rotation currentAngle
  placedParentRot_ = parentRot;
  placed_ = true;
}

DL_REGISTER_TYPE(EyeController, Component) {
  t.field("lookDirection", &EyeController::lookDirection);
  t.field("lookAngle", &EyeController::lookAngle);
  t.field("currentAngle", &EyeController::currentAngle);
  t.field("lookSpeed", &EyeController::lookSpeed);
  t.method("LookInDirection", &EyeController::LookInDirection);
}

}  // namespace dl
