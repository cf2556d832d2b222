#pragma once
// The player's conductor. In Planning it lets the planner read the finger every frame; in Moving it
// advances the creature along the planned chain every physics step at the creature's speed, lets the
// collision handler override the motion after a crash, and turns the creature to face where it goes.
// The end of planning and the end of the run are announced on two channels that drive the round state.
//
// It finds on its own entity the planner (IPlayerPathing), the contact handler (IPlayerCollision), the
// Rigidbody2D and the DeathController; the scene's GlobalPowerUpController gives the speed boost.
#include <array>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/components/PhysicsModule.h"

namespace dl {

class BoolVariable;
class GameStateVariable;
class EventObjectScriptable;
class PlayerInformationScriptable;
class Rigidbody2D;
class IPlayerPathing;
class IPlayerCollision;
class DeathController;

class PlayerStepProgrammerController : public Component {
 public:
  static constexpr float kRad2DegFacing = 57.29578f;

  BoolVariable* isUserActive = nullptr;  // false while a dialogue or tutorial takes the input
  PlayerInformationScriptable* playerInformation = nullptr;
  Handle<Component> globalPowerUpController;  // found in the scene when created
  IPlayerPathing* playerPathing = nullptr;      // found on the entity when created
  IPlayerCollision* playerCollision = nullptr;  // found on the entity when created (none: no contacts)
  float powerUpSpeedBonus = 2;
  bool isActive = true;
  bool IsReadyForChange = false;
  GameStateVariable* gameStateVariable = nullptr;
  EventObjectScriptable* OnDonePlanningEvent = nullptr;
  EventObjectScriptable* OnDoneMovingEvent = nullptr;
  Handle<Rigidbody2D> rb;
  Handle<DeathController> playerDeathController;
  std::array<PhysicsHit, 10> hits{};  // scratch space, not read
  BoolVariable* speedPowerActive = nullptr;
  BoolVariable* HasLevelStarted = nullptr;

  // The profile's SpeedAmount.
  float MaxSpeed() const;
  // powerUpSpeedBonus while a speed boost is active, else 1.
  float GetSpeedBoostInfo() const;

  void LaunchMovement();
  void OnPathDone();
  void OnDoubleTap();
  void UndoLastStep();

  // The creature's DeathController reports it alive (true when there is none).
  bool isPlayerAlive() const;
  // One physics step of the run (what fixedUpdate does in Moving).
  void runStep();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void resetFlags();
  void onStateChanged();
  void findParts();
  bool pathingAlive() const { return pathingOwner_.get() != nullptr; }
  bool collisionAlive() const { return collisionOwner_.get() != nullptr; }

  Handle<Component> pathingOwner_, collisionOwner_;
  SubscriptionBag subs_;
  bool warnedFlags_ = false;
};

}  // namespace dl
