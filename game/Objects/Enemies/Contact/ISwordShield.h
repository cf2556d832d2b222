#pragma once
// What the creature's side and a shield's forwarding trigger need of a sword shield: its presence on the
// struck entity or above it makes a crash cost a life, and obstacles that reach it are reported to it so
// the enemy bounces off them. The sword shield component implements it.
#include "engine/core/Math.h"

namespace dl {

class Entity;

class ISwordShield {
 public:
  virtual ~ISwordShield() = default;
  virtual void OnObjectEnterShield(Vec3 collisionPoint, Entity* collisionObject) = 0;
};

}  // namespace dl
