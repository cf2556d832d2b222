/*
 * Turns the contacts of one physics step into a strike, nothing or a crash, and plays the crash
 * out over the following steps. CalculateCollide is the entry point: while hasCrashed is false it
 * casts and passes each contact to judge, and once it is true it skips the cast and returns
 * CrashMovement's result. ActivateCrash fills the timer and direction that CrashMovement uses up.
 * OnMovementDone is raised when the push-back ends, not when the crash begins.
 */
#include "game/Objects/Player/Collision/BasicPlayerCollision.h"

#include <any>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"
#include "game/Objects/Enemies/Contact/IEnemyShield.h"
#include "game/Objects/Enemies/Contact/ISwordShield.h"
#include "game/Objects/Enemies/Contact/WallSpike.h"
#include "game/Objects/Player/Collision/ContactLookup.h"

namespace dl {
namespace {

// Gives the zero vector for lengths up to 1e-6, which avoids a division by zero and lets
// ActivateCrash test for "no direction" with a plain comparison.
Vec3 normalized(Vec3 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 1e-6f ? Vec3{v.x / len, v.y / len, v.z / len} : Vec3{};
}

bool isSelfOrBelow(const Entity* e, const Entity* self) {
  for (const Entity* cur = e; cur; cur = cur->parent())
    if (cur == self) return true;
  return false;
}

}  // namespace

// When the scene has no such component the handle stays empty, and readBoolField then answers
// false.
void BasicPlayerCollision::Setup() {
  globalPowerUpController = Handle<Component>(findComponentByTypeName("GlobalPowerUpController"));
}

bool BasicPlayerCollision::GetInvincibleBoostInfo() const {
  // The string must match the registered field name letter for letter; a name that is not found
  // reads as false.
  if (readBoolField(globalPowerUpController.get(), "invicible")) return true;
  return invinciblePlayerPowerActive && invinciblePlayerPowerActive->value;
}

Vec3 BasicPlayerCollision::CalculateCollide(Vec3 direction) {
  // Kept for ActivateCrash, which pushes against this motion when the contact point gives no
  // direction.
  debugDirection = direction;
  if (hasCrashed) return CrashMovement();

  PhysicsModule* physics = PhysicsModule::get();
  if (!physics) return {};
  Vec3 pos = entity().position();
  Vec3 dir = normalized(direction);
  // Triggers count: shield parts and pick-ups are met through their trigger colliders.
  int n = physics->circleCastAll(pos.xy(), castRadius, dir.xy(), checkDistance, results, kAllLayers, true);
  // A crash does not end the loop: the remaining contacts are still judged, and a second crash
  // replaces the timer and direction of the first.
  for (int i = 0; i < n; ++i) {
    Entity* struck = results[i].entity;
    // The destroyed check matters inside the loop too, since an earlier contact's verdict can
    // remove an entity that is still in the results.
    if (!struck || struck->isDestroyed() || struck->tag() == "Player") continue;
    judge(*struck, {results[i].point.x, results[i].point.y, pos.z});
  }
  // Raised after the loop, so a sword shield and a spike met in the same step cost one
  // OnCrashEvent, not two.
  if (hasCrashed && mustTakeDamage) {
    OnCrashEvent.invoke();
    mustTakeDamage = false;
  }
  return {};
}

// The attack controller decides first: an entity that has one is never treated as a wall spike,
// whatever its verdict.
void BasicPlayerCollision::judge(Entity& struck, Vec3 contactPoint) {
  if (auto* attack = struck.getComponent<AttackCollisionController>()) {
    Vec2 facing = entity().right();
    CollisionResult r =
        attack->CalculateCollision(entity().position(), {facing.x, facing.y, 0}, &struck, GetInvincibleBoostInfo());
    switch (r) {
      case CollisionResult::SuccesfullHit:
        if (canDestroyEnemies && canDestroyEnemies->value) attack->OnDeath(entityPtr());
        // Raised for a successful hit even when canDestroyEnemies is off and OnDeath was not
        // called.
        if (onSuccesfulHit) onSuccesfulHit->Call(std::any(&struck));
        return;
      case CollisionResult::Nothing:
        return;
      case CollisionResult::Collision: {
        // The shield may sit on the struck entity or on one above it. Without one the factor is 1,
        // a push-back of normal length.
        auto* shield = findInParents<IEnemyShield>(&struck);
        float factor = shield ? shield->OnHit() : 1.0f;
        if (findInParents<ISwordShield>(&struck)) mustTakeDamage = true;
        ActivateCrash(contactPoint, factor);
        return;
      }
    }
    return;
  }
  if (auto* spike = struck.getComponent<WallSpike>()) {
    float factor = spike->OnHit();
    mustTakeDamage = true;
    ActivateCrash(contactPoint, factor);
  }
  // Anything else (plain walls, pick-ups without a verdict, triggers) shapes the path when it is planned.
}

// The factor stretches both time and distance, because the offset follows the timer. With
// crashPushBackTime 1 and crashPushBackAmount 3, a factor of 0.5 starts the timer at 0.5 and the
// offset near 1.5 units.
void BasicPlayerCollision::ActivateCrash(Vec3 contactPoint, float factor) {
  hasCrashed = true;
  crashPushBackTimer = crashPushBackTime * factor;
  Vec3 pos = entity().position();
  // Points from the contact to the creature: at (2, 0) with a contact at (3, 0) it is (-1, 0).
  crashPushBackDirection = normalized({pos.x - contactPoint.x, pos.y - contactPoint.y, 0});
  if (crashPushBackDirection == Vec3{}) {
    // The cast started inside what was struck (it reports the creature's own position as the point):
    // push back against the motion instead of not at all.
    Vec2 facing = entity().right();
    Vec3 back = normalized({-debugDirection.x, -debugDirection.y, 0});
    crashPushBackDirection = back == Vec3{} ? Vec3{-facing.x, -facing.y, 0} : back;
  }
  OnShowEffect.invoke(Quat::fromZ(entity().rotation()));
}

// Asks for several hits because the ray starts within the creature, whose own colliders may come
// before the wall. An obstacleMask of 0 turns the wall check off.
bool BasicPlayerCollision::blockedBehind(Vec3 position, float distance) const {
  PhysicsModule* physics = PhysicsModule::get();
  if (!physics || obstacleMask == 0) return false;
  std::array<PhysicsHit, 8> hits{};
  int n = physics->raycastAll(position.xy(), crashPushBackDirection.xy(), distance, hits, obstacleMask);
  for (int i = 0; i < n; ++i)
    if (hits[i].entity && !isSelfOrBelow(hits[i].entity, entityPtr())) return true;  // own colliders never block
  return false;
}

// Returns a world position, the current one plus the remaining offset, or the zero vector when a
// wall ends the push-back.
Vec3 BasicPlayerCollision::CrashMovement() {
  Vec3 pos = entity().position();
  auto offsetPosition = [&] {
    // Reads the timer at the time of the call, so the last return uses the reduced value. At timer
    // 0.5 of 1 with amount 3, k is 1.5.
    float k = crashPushBackTime > 0 ? crashPushBackAmount * (crashPushBackTimer / crashPushBackTime) : 0;
    return Vec3{pos.x + crashPushBackDirection.x * k, pos.y + crashPushBackDirection.y * k, pos.z};
  };
  // Tested before the timer is reduced, so the push-back ends one call after the timer drops below
  // zero.
  if (crashPushBackTimer < 0) {
    // Cleared before the event, so listeners find the crash already over.
    hasCrashed = false;
    OnMovementDone.invoke();
    return offsetPosition();
  }
  crashPushBackTimer -= time().fixedDeltaTime;
  // The wall check looks 1 unit behind, or as far as this step's offset reaches when that is longer, so
  // a long early offset never carries the creature through a wall.
  float reach = crashPushBackTime > 0 ? std::fabs(crashPushBackAmount * crashPushBackTimer / crashPushBackTime) : 0;
  if (blockedBehind(pos, std::max(1.0f, reach))) {  // a wall behind ends the push-back (no log: most crashes do)
    hasCrashed = false;
    OnMovementDone.invoke();
    return {};
  }
  return offsetPosition();
}

DL_REGISTER_TYPE(BasicPlayerCollision, Component) {
  t.field("globalPowerUpController", &BasicPlayerCollision::globalPowerUpController);
  t.field("invinciblePlayerPowerActive", &BasicPlayerCollision::invinciblePlayerPowerActive);
  t.field("canDestroyEnemies", &BasicPlayerCollision::canDestroyEnemies);
  t.field("onSuccesfulHit", &BasicPlayerCollision::onSuccesfulHit);
  t.field("crashPushBackAmount", &BasicPlayerCollision::crashPushBackAmount);
  t.field("crashPushBackDirection", &BasicPlayerCollision::crashPushBackDirection);
  t.field("hasCrashed", &BasicPlayerCollision::hasCrashed);
  t.field("mustTakeDamage", &BasicPlayerCollision::mustTakeDamage);
  t.field("crashPushBackTime", &BasicPlayerCollision::crashPushBackTime);
  t.field("crashPushBackTimer", &BasicPlayerCollision::crashPushBackTimer);
  t.field("checkDistance", &BasicPlayerCollision::checkDistance);
  t.field("castRadius", &BasicPlayerCollision::castRadius);
  t.field("obstacleMask", &BasicPlayerCollision::obstacleMask);
  t.field("dotScalarForHit", &BasicPlayerCollision::dotScalarForHit);
  t.field("OnCrashEvent", &BasicPlayerCollision::OnCrashEvent);
  t.field("OnShowEffect", &BasicPlayerCollision::OnShowEffect);
  t.field("debugDirection", &BasicPlayerCollision::debugDirection);
  t.method("ResetVariables", &BasicPlayerCollision::ResetVariables);
  t.method("Setup", &BasicPlayerCollision::Setup);
}

}  // namespace dl
