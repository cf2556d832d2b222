/*
 * Drives the player through two phases of the round: frames feed the planner while the state is
 * Planning, and physics steps move the body while it is Moving. Enabling sets up the planner and
 * the contact handler, then subscribes to their signals and to the state. Each state change clears
 * the flags, and entering Planning also resets the path. A launch or a finished path comes back
 * through those signals and is passed on over an event channel; the state variable is read here
 * but not written.
 */
#include "game/Objects/Player/PlayerStepProgrammerController.h"

#include <any>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/components/Colliders.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Player/IPlayerCollision.h"
#include "game/Objects/Player/IPlayerPathing.h"
#include "game/Objects/PowerUps/GlobalPowerUpController.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

// ------------------------------------------------------------------ values

float PlayerStepProgrammerController::MaxSpeed() const {
  // Without a profile the speed is 0, whatever the boost.
  if (!playerInformation) return 0;
  return playerInformation->SpeedAmount();
}

float PlayerStepProgrammerController::GetSpeedBoostInfo() const {
  // The two boost sources do not stack: with both on, the factor is still powerUpSpeedBonus, 2 by
  // default. A null controller fails the cast, which leaves the flag to decide alone.
  bool boosted = speedPowerActive && speedPowerActive->value;
  if (auto* g = dynamic_cast<GlobalPowerUpController*>(globalPowerUpController.get())) boosted = boosted || g->spedUp;
  return boosted ? powerUpSpeedBonus : 1.0f;
}

bool PlayerStepProgrammerController::isPlayerAlive() const {
  const DeathController* d = playerDeathController.get();
  return !d || d->IsAlive();
}

// ------------------------------------------------------------------ lifecycle

void PlayerStepProgrammerController::findParts() {
  // The interface pointers are raw and cannot tell when their component dies, so a handle to the
  // same component is stored beside each; pathingAlive and collisionAlive ask that handle before
  // the pointer is used. The first match wins, and a part already set is kept.
  for (auto& c : entity().components()) {
    if (c->isDestroyed()) continue;
    if (!playerPathing)
      if (auto* p = dynamic_cast<IPlayerPathing*>(c.get())) { playerPathing = p; pathingOwner_.reset(c.get()); }
    if (!playerCollision)
      if (auto* p = dynamic_cast<IPlayerCollision*>(c.get())) { playerCollision = p; collisionOwner_.reset(c.get()); }
  }
  if (!rb.get()) rb.reset(entity().getComponent<Rigidbody2D>());
  if (!playerDeathController.get()) playerDeathController.reset(entity().getComponent<DeathController>());
}

void PlayerStepProgrammerController::onCreate() {
  findParts();
  // A missing planner does not stop creation: the later calls test pathingAlive and do nothing.
  if (!playerPathing) log::error("{}: PlayerStepProgrammerController finds no IPlayerPathing", entityName());
  if (DeathController* d = playerDeathController.get(); d && playerInformation) {
    // The profile's lives are also the most a revive or a pick-up can bring the creature back to.
    if (d->maxLivesVar) d->maxLivesVar->SetValue(playerInformation->HealthBoost());
    d->SetLives(playerInformation->HealthBoost());
  }
  globalPowerUpController.reset(engine().findComponent<GlobalPowerUpController>());
}

void PlayerStepProgrammerController::onEnable() {
  // If the planner has died, its pointer must be nulled first, because findParts skips a pointer
  // that is already set.
  if (!pathingAlive()) { playerPathing = nullptr; findParts(); }
  if (pathingAlive()) playerPathing->Setup();
  if (collisionAlive()) playerCollision->Setup();
  resetFlags();
  const auto life = lifetime();
  if (gameStateVariable)
    subs_.add(gameStateVariable->OnValueChangedCallbacks.add([this] { onStateChanged(); }, this, 1, life));
  if (pathingAlive()) {
    subs_.add(playerPathing->OnPathDone().add([this] { OnPathDone(); }, this, 2, life));
    subs_.add(playerPathing->OnLaunchMovement().add([this] { LaunchMovement(); }, this, 3, life));
  }
  // The contact handler's end of movement takes the same route as the planner's end of path, so
  // either one can announce that the run is over.
  if (collisionAlive()) subs_.add(playerCollision->OnDoneMovement().add([this] { OnPathDone(); }, this, 4, life));
}

// Without this, enabling again would register each handler a second time.
void PlayerStepProgrammerController::onDisable() { subs_.clear(); }

// Runs on enabling and on every state change, so an IsReadyForChange raised by an announcement
// lasts until the next change, and the power-up controller is reset at each phase border too.
void PlayerStepProgrammerController::resetFlags() {
  IsReadyForChange = false;
  if (pathingAlive()) playerPathing->ResetVariables();
  if (collisionAlive()) playerCollision->ResetVariables();
  if (auto* g = dynamic_cast<GlobalPowerUpController*>(globalPowerUpController.get())) g->Reset();
}

void PlayerStepProgrammerController::onStateChanged() {
  resetFlags();
  if (gameStateVariable && gameStateVariable->value == GameState::Planning && pathingAlive())
    playerPathing->ResetPathing();
}

// ------------------------------------------------------------------ announcements

void PlayerStepProgrammerController::LaunchMovement() {
  // The two announcements differ in their channel and in the second value of the payload: true
  // here, false in OnPathDone.
  IsReadyForChange = true;
  if (OnDonePlanningEvent) OnDonePlanningEvent->Call(std::any(IsMasterStruct{true, true}));
}

void PlayerStepProgrammerController::OnPathDone() {
  IsReadyForChange = true;
  if (OnDoneMovingEvent) OnDoneMovingEvent->Call(std::any(IsMasterStruct{true, false}));
}

void PlayerStepProgrammerController::OnDoubleTap() {
  // This just asks the planner to launch. The announcement is made when the planner raises its
  // launch signal, which onEnable tied to LaunchMovement.
  if (pathingAlive()) playerPathing->LaunchMovement();
}

void PlayerStepProgrammerController::UndoLastStep() {
  if (pathingAlive()) playerPathing->UndoLastStep();
}

// ------------------------------------------------------------------ frames and steps

void PlayerStepProgrammerController::update() {
  if (!isActive || !gameStateVariable || gameStateVariable->value != GameState::Planning) return;
  // A missing flag counts as set (logged once): a scene without a countdown or dialogues still plays.
  if (!HasLevelStarted || !isUserActive) {
    if (!warnedFlags_) log::warn("{}: PlayerStepProgrammerController misses HasLevelStarted or isUserActive", entityName());
    warnedFlags_ = true;
  }
  if ((HasLevelStarted && !HasLevelStarted->value) || (isUserActive && !isUserActive->value)) return;
  if (!isPlayerAlive() || !pathingAlive()) return;
  playerPathing->UpdatePlanning();
}

void PlayerStepProgrammerController::fixedUpdate() {
  // isUserActive is not tested here: losing the input halts planning but not a run under way.
  if (!isActive || (HasLevelStarted && !HasLevelStarted->value)) return;
  if (!gameStateVariable || gameStateVariable->value != GameState::Moving) return;
  runStep();
}

void PlayerStepProgrammerController::runStep() {
  if (!isPlayerAlive() || !pathingAlive()) return;
  // The step is not cut short by the announcement: the planner is still asked for a position
  // afterwards.
  if (playerPathing->IsPathDone()) OnPathDone();  // repeats every step until the state leaves Moving
  const float speed = MaxSpeed() * GetSpeedBoostInfo();
  const Vec3 target = playerPathing->GetFutureStep(speed);
  const Vec3 here = entity().position();
  Vec3 delta = target - here;
  // Depth is dropped so that contacts and facing work in the plane alone.
  delta.z = 0;
  // A zero vector means no override. Any other result replaces the target as a world position; it
  // is not an offset like the delta passed in.
  const Vec3 override = collisionAlive() ? playerCollision->CalculateCollide(delta) : Vec3{};
  const Vec2 to = override != Vec3{} ? override.xy() : target.xy();
  Rigidbody2D* body = rb.get();
  if (body) body->MovePosition(to);
  else entity().setPosition({to.x, to.y, here.z});
  // Facing follows the planned motion even when a collision moved the body elsewhere. A zero delta
  // keeps the last rotation, since atan2(0, 0) would turn the creature to 0 degrees. A delta of
  // (0, 2) gives 90, and (-1, 0) gives 180.
  if (delta.x != 0 || delta.y != 0) {
    const float degrees = std::atan2(delta.y, delta.x) * kRad2DegFacing;
    if (body) body->MoveRotation(degrees);
    else entity().setRotation(degrees);
  }
}

// The planner, contact handler and power-up controller are not listed because they are looked up
// at run time.
DL_REGISTER_TYPE(PlayerStepProgrammerController, Component) {
  using P = PlayerStepProgrammerController;
  t.field("isUserActive", &P::isUserActive);
  t.field("playerInformation", &P::playerInformation);
  t.field("powerUpSpeedBonus", &P::powerUpSpeedBonus);
  t.field("isActive", &P::isActive);
  t.field("IsReadyForChange", &P::IsReadyForChange);
  t.field("gameStateVariable", &P::gameStateVariable);
  t.field("OnDonePlanningEvent", &P::OnDonePlanningEvent);
  t.field("OnDoneMovingEvent", &P::OnDoneMovingEvent);
  t.field("rb", &P::rb);
  t.field("playerDeathController", &P::playerDeathController);
  t.field("speedPowerActive", &P::speedPowerActive);
  t.field("HasLevelStarted", &P::HasLevelStarted);
  t.method("LaunchMovement", &P::LaunchMovement);
  t.method("OnPathDone", &P::OnPathDone);
  t.method("OnDoubleTap", &P::OnDoubleTap);
  t.method("UndoLastStep", &P::UndoLastStep);
}

}  // namespace dl
