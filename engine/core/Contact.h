#pragma once
// What a component hears when its entity touches another: delivered after the physics step.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class Entity;

struct ContactInfo {
  Handle<Entity> other;    // the entity of the other collider
  uint64_t selfCollider = 0;
  uint64_t otherCollider = 0;
  Vec2 point;              // a world contact point (the first one)
  Vec2 normal;             // points from the other collider towards this one
  int pointCount = 0;
  Vec2 points[2];
  bool isTrigger = false;
};

}  // namespace dl
