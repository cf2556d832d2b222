#pragma once
// The attackable window of one snake body part: for `lifeTime` seconds (world-speed scaled) a countdown
// shows over the part and one of its two side shields is lowered; it ends on time or when the part dies.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class FloatVariable;
class SnakeBodyController;
class WorldLabel;

class SnakeBossAttackStatusController : public Component {
 public:
  bool isAttackable = false;
  float timerTillEnd = 0;
  CallbackList<> DoneBeingVulnerable;
  Handle<WorldLabel> meshCountdown;
  FloatVariable* planningSpeedRatio = nullptr;
  Handle<SnakeBodyController> snakeBodyController;
  Handle<Entity> leftShield;
  Handle<Entity> rightShield;
  BoundEvent<bool> OnAttackableStateChange;

  bool IsAttackable() const { return isAttackable; }
  void StartAttackableState(float lifeTime);
  void EndAttackableState();

 protected:
  void onCreate() override;
  void update() override;

 private:
  Subscription deathLink_;
};

}  // namespace dl
