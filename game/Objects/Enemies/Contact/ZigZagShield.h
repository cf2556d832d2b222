#pragma once
// A shield that throws the creature back twice as long without hurting it. Each hit returns
// `pushBackMultiplier`; the hit animation ("Hit" on the animator) starts at most once every
// `waitBetweenShieldHit` seconds. OnHitDone (bound to the end of the animation) clears "Hit".
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Contact/IEnemyShield.h"
#include "game/Objects/Enemies/Contact/ShieldArcAnimator.h"

namespace dl {

// What the two animated shields share: the animator, the wait between hit animations and its timer.
class AnimatedEnemyShield : public Component, public IEnemyShield {
 public:
  Handle<ShieldArcAnimator> animator;  // none given: the first one on the entity or below it
  float waitBetweenShieldHit = 1;
  float timer = 0;

  void OnHitDone() override;

 protected:
  void onCreate() override;
  void update() override;
  // Starts the hit animation unless one started less than waitBetweenShieldHit ago.
  void startHit();
};

class ZigZagShield : public AnimatedEnemyShield {
 public:
  float pushBackMultiplier = 2;

  float OnHit() override {
    startHit();
    return pushBackMultiplier;
  }
};

}  // namespace dl
