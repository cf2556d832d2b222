#pragma once
// The spawn animation of an enemy: each time it is enabled the entity grows from `startScale` times its
// design scale to that scale over `duration` seconds (scaled time), then `OnAppeared` runs. Templates
// bind OnAppeared to the DeathController's SetAlive(true): the enemy is harmless and motionless until
// it has appeared.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/BoundEvent.h"
#include "engine/tween/TweenHandle.h"

namespace dl {

class EnemyAppearTween : public Component {
 public:
  float duration = 0.4f;
  float startScale = 0;
  BoundEvent<> OnAppeared;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  TweenHandle tween_;
  Vec3 designScale_{1, 1, 1};
  bool haveScale_ = false;
};

}  // namespace dl
