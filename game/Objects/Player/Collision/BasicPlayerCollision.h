#pragma once
// The creature's contact handler. Every physics step of a run it casts a circle a short way ahead, asks
// each entity met for its verdict (its AttackCollisionController) and strikes, ignores or crashes. A
// crash (an enemy shield, a sword shield, a wall spike) pushes the creature back away from the contact
// for a short time, shrinking the offset linearly with the timer, and stops early at a wall; when it
// ends the run is over (OnDoneMovement). Sword shields and spikes also raise OnCrashEvent (a lost life).
#include <array>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/Objects/Player/IPlayerCollision.h"

namespace dl {

class BoolVariable;
class EventObjectScriptable;

class BasicPlayerCollision : public Component, public IPlayerCollision {
 public:
  static constexpr int kMaxContacts = 5;  // contacts considered per step

  Handle<Component> globalPowerUpController;  // found in the scene by Setup
  BoolVariable* invinciblePlayerPowerActive = nullptr;
  BoolVariable* canDestroyEnemies = nullptr;
  EventObjectScriptable* onSuccesfulHit = nullptr;  // payload: the struck entity (Entity*)
  float crashPushBackAmount = 3;
  Vec3 crashPushBackDirection{};
  bool hasCrashed = false;
  bool mustTakeDamage = false;
  float crashPushBackTime = 1;
  float crashPushBackTimer = 0;
  std::array<PhysicsHit, kMaxContacts> results{};
  float checkDistance = 1;
  float castRadius = 1;
  LayerMask obstacleMask = 0;     // the walls that end a push-back
  float dotScalarForHit = -0.5f;  // not read
  BoundEvent<> OnCrashEvent;      // a crash that costs damage
  CallbackList<> OnMovementDone;
  QuaternionEvent OnShowEffect;   // a crash happened; argument: the creature's rotation
  Vec3 debugDirection{};

  // IPlayerCollision
  CallbackList<>& OnDoneMovement() override { return OnMovementDone; }
  Vec3 CalculateCollide(Vec3 direction) override;
  void ResetVariables() override { hasCrashed = false; }
  void Setup() override;

  bool GetInvincibleBoostInfo() const;
  void ActivateCrash(Vec3 contactPoint, float factor);
  Vec3 CrashMovement();

 private:
  void judge(Entity& struck, Vec3 contactPoint);
  bool blockedBehind(Vec3 position, float distance) const;
};

}  // namespace dl
