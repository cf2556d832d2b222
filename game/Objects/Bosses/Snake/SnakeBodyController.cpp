/*
 * Moves one link of a chain toward whatever lies ahead of it and repairs the chain when links die.
 * BeginFollowing must come first, since it finds the components and subscribes to this part's
 * death and to that of the part ahead. fixedUpdate then looks up the nearest living target on each
 * step. OnDeath raises OnDeathAction with its own target, and the part behind answers by
 * retargeting a frame later.
 */
#include "game/Objects/Bosses/Snake/SnakeBodyController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Bosses/Snake/SnakeBossAttackStatusController.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

namespace {
SnakeBodyController* bodyOf(Entity* e) { return e ? e->getComponent<SnakeBodyController>() : nullptr; }
}  // namespace

void SnakeBodyController::BeginFollowing(Entity* target) {
  followTarget.reset(target);
  // A later call only changes the target; the components and the death subscription are set up
  // once.
  if (setUp_) { listenTo(target); return; }
  setUp_ = true;
  rb.reset(getComponent<Rigidbody2D>());
  deathController.reset(getComponent<DeathController>());
  snakeBossAttackStatusController.reset(getComponent<SnakeBossAttackStatusController>());
  if (DeathController* d = deathController.get()) deathLink_ = d->OnDieCallbacks.add([this] { OnDeath(); }, this, 0, lifetime());
  listenTo(followTarget.get());
}

void SnakeBodyController::listenTo(Entity* ahead) {
  aheadLink_.reset();
  if (SnakeBodyController* front = bodyOf(ahead))
    aheadLink_ = front->OnDeathAction.add([this](Entity* t) { StartDelayedSwap(t); }, this, 1, lifetime());
}

Entity* SnakeBodyController::livingTarget() const {
  Entity* t = followTarget.get();
  // Past every dead part ahead (they may die in one frame, before their own swaps ran).
  for (int guard = 0; guard < 256; ++guard) {
    SnakeBodyController* front = bodyOf(t);
    if (!front || front->isAlive) return t;
    // This works because a dead part keeps its followTarget: with parts 0 and 1 dead, part 2 steps
    // from 1 to 0 to the head. The guard ends the walk even if the links form a ring.
    t = front->followTarget.get();
  }
  return t;
}

void SnakeBodyController::fixedUpdate() {
  if (!isAlive) return;
  Entity* target = livingTarget();
  if (!target) return;
  const float r = planningMovementSpeedMultiplier ? planningMovementSpeedMultiplier->value : 1.0f;
  const float dt = time().fixedDeltaTime;
  Vec3 own = entity().position();
  Vec3 to = target->position();
  dir = Vec3{to.x - own.x, to.y - own.y, 0}.normalized();
  const float d = Vec2::distance(own.xy(), to.xy());
  // The share of the gap covered in this step: a gap of 2 with dt 0.02 and minFollowDistance 1
  // gives 0.04, so 0.08 units, while a gap of 1 gives 0.02 units. The ratio is applied after the
  // cap of 0.5, so it slows capped steps too.
  const float t = std::min(d * dt / std::max(minFollowDistance, 1e-3f), 0.5f) * r;
  Vec2 next = Vec2::lerp(own.xy(), to.xy(), t);
  float face = -std::atan2(dir.x, dir.y) * 57.29578f;  // signed angle from the up axis to dir
  // Without a gap there is no direction to face, so the rotation is kept.
  if (dir == Vec3{}) face = entity().rotation();
  if (Rigidbody2D* body = rb.get()) {
    body->MovePosition(next);
    body->MoveRotation(face);
  } else {
    entity().setPosition({next.x, next.y, own.z});
    entity().setRotation(face);
  }
}

void SnakeBodyController::OnDeath() {
  if (!isAlive) return;
  // Cleared before the callbacks run, because they can lead to drawing a living part for the next
  // window, which must not be this one.
  isAlive = false;
  OnDeathAction.invoke(followTarget.get());
  Entity* e = entityPtr();
  Handle<Entity> self(e);
  Engine::current().system<TweenEngine>()
      .toVec3([e] { return e->localScale(); }, [e](Vec3 v) { e->setLocalScale(v); }, Vec3{0, 0, 0}, shrinkTime)
      .setTarget(e->lifetime())
      .onComplete([self] {
        if (Entity* me = self.get()) me->setActive(false);
      });
}

void SnakeBodyController::StartDelayedSwap(Entity* target) { startRoutine(delayedSwap(Handle<Entity>(target))); }

Routine SnakeBodyController::delayedSwap(Handle<Entity> target) {
  // Parts killed in the same frame are marked dead by the time this resumes, so livingTarget can
  // pass them all together.
  co_await NextFrame{};
  followTarget = target;
  followTarget.reset(livingTarget());
  listenTo(followTarget.get());
}

DL_REGISTER_TYPE(SnakeBodyController, Component) {
  t.field("planningMovementSpeedMultiplier", &SnakeBodyController::planningMovementSpeedMultiplier);
  t.field("minFollowDistance", &SnakeBodyController::minFollowDistance);
  t.field("followTarget", &SnakeBodyController::followTarget);
  t.field("isAlive", &SnakeBodyController::isAlive);
  t.field("dir", &SnakeBodyController::dir);
  t.field("shrinkTime", &SnakeBodyController::shrinkTime);
  t.method("OnDeath", &SnakeBodyController::OnDeath);
}

}  // namespace dl
