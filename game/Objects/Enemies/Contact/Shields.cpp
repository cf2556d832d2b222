// The animated enemy shields.
#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"
#include "game/Objects/Enemies/Contact/SwordShieldController.h"
#include "game/Objects/Enemies/Contact/ZigZagShield.h"

namespace dl {

void AnimatedEnemyShield::onCreate() {
  if (!animator.get()) animator.reset(entity().getComponentInChildren<ShieldArcAnimator>(true));
}

void AnimatedEnemyShield::update() { timer = std::max(timer - time().deltaTime, 0.0f); }

void AnimatedEnemyShield::startHit() {
  // A hit during the wait is dropped without restarting the timer: with a wait of 1, hits at 0 and
  // 0.4 seconds start one animation, and a hit just after 1 second starts the next. OnHit still
  // returns its push-back factor each time.
  if (timer > 0) return;
  if (auto* a = animator.get()) a->setBool(ShieldArcAnimator::kHit, true);
  timer = waitBetweenShieldHit;
}

// Clearing the flag lets the animator close and makes the next startHit count as a new opening;
// while "Hit" stays set, setting it again has no effect.
void AnimatedEnemyShield::OnHitDone() {
  if (auto* a = animator.get()) a->setBool(ShieldArcAnimator::kHit, false);
}

void SwordShieldController::onCreate() {
  // This override replaces the base version, so without the call the animator would not be looked
  // up.
  AnimatedEnemyShield::onCreate();
  if (!collisionController.get()) collisionController.reset(entity().getComponentInParent<EnemyCollisionController>());
  if (!collisionController.get())
    log::warn("SwordShieldController on {} found no EnemyCollisionController: obstacles will not bounce it",
              entity().path());
}

void SwordShieldController::OnObjectEnterShield(Vec3 collisionPoint, Entity* collisionObject) {
  auto* handler = collisionController.get();
  if (!handler) return;
  Vec3 p = entity().position();
  // Points from the contact to the shield's position: a shield at (2, 1) touched at (0, 1) gives
  // (1, 0), the obstacle-to-enemy direction that OnCollision expects.
  Vec3 normal = Vec3{p.x - collisionPoint.x, p.y - collisionPoint.y, 0}.normalized();
  handler->OnCollision(collisionObject, normal);
}

DL_REGISTER_ABSTRACT(AnimatedEnemyShield, Component) {
  t.field("animator", &AnimatedEnemyShield::animator);
  t.field("waitBetweenShieldHit", &AnimatedEnemyShield::waitBetweenShieldHit);
  t.field("timer", &AnimatedEnemyShield::timer);
  t.call("OnHit", [](AnimatedEnemyShield& s) { s.OnHit(); });
  t.method("OnHitDone", &AnimatedEnemyShield::OnHitDone);
}

DL_REGISTER_TYPE(ZigZagShield, AnimatedEnemyShield) {
  t.field("pushBackMultiplier", &ZigZagShield::pushBackMultiplier);
}

DL_REGISTER_TYPE(SwordShieldController, AnimatedEnemyShield) {
  t.field("collisionController", &SwordShieldController::collisionController);
}

}  // namespace dl
