#pragma once
// Teeth on a wall: the creature crashes into them, is pushed back for half its usual time and loses a life.
#include "engine/core/Component.h"
#include "game/Objects/Enemies/Contact/IEnemyShield.h"

namespace dl {

class WallSpike : public Component, public IEnemyShield {
 public:
  static constexpr float kPushBackMultiplier = 0.5f;

  float OnHit() override { return kPushBackMultiplier; }
  void OnHitDone() override {}
};

}  // namespace dl
