/*
 * Fakes a turn in depth by scaling the entity with the cosine of its angle.
 */
#include "game/Objects/Enemies/Movement/Rotate.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void Rotate::onStart() {
  angle = {0, 0, entity().localRotation()};
  baseScale_ = entity().localScale();
}

void Rotate::update() {
  angle.y = std::fmod(angle.y + kDegreesPerSecond * time().deltaTime, 360.0f);
  Entity& e = entity();
  e.setLocalRotation(angle.z);
  // Computed from the starting scale, so nothing accumulates: x is full at 0 degrees, gone at 90
  // and mirrored at 180.
  e.setLocalScale({baseScale_.x * std::cos(angle.y * kDeg2Rad), baseScale_.y * std::cos(angle.x * kDeg2Rad), baseScale_.z});
}

DL_REGISTER_TYPE(Rotate, Component) { t.field("angle", &Rotate::angle); }

}  // namespace dl
