#pragma once
// One body part of the snake boss: trails the part (or head) in front of it, closing a larger gap faster.
// When a part dies the one behind it closes up over it, following the nearest living part ahead (or the
// head), so a chain with several dead parts never trails a dead one.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class DeathController;
class FloatVariable;
class Rigidbody2D;
class SnakeBossAttackStatusController;

class SnakeBodyController : public Component {
 public:
  FloatVariable* planningMovementSpeedMultiplier = nullptr;
  float minFollowDistance = 1;
  Handle<Rigidbody2D> rb;
  Handle<Entity> followTarget;
  Handle<DeathController> deathController;
  bool isAlive = true;
  CallbackList<Entity*> OnDeathAction;  // called with this part's followTarget when it dies
  Handle<SnakeBossAttackStatusController> snakeBossAttackStatusController;
  Vec3 dir{};
  float shrinkTime = 0.6f;

  Vec3 CurrentDirection() const { return dir; }
  bool IsAlive() const { return isAlive; }
  void OnDeath();
  // Set-up with the part (or head) it trails; the chain builder calls it right after placing the part.
  void BeginFollowing(Entity* target);
  // After one frame: follow `target` (or, when it is a dead part, the nearest living one ahead).
  void StartDelayedSwap(Entity* target);
  // What this part trails now: its target, or past dead parts the nearest living one ahead.
  Entity* livingTarget() const;

 protected:
  void fixedUpdate() override;

 private:
  Routine delayedSwap(Handle<Entity> target);
  void listenTo(Entity* ahead);
  bool setUp_ = false;
  Subscription deathLink_;
  Subscription aheadLink_;
};

}  // namespace dl
