#pragma once
// The dash planner. While the round is in Planning, each press-drag-release lays out one straight dash
// from where the previous one ended (the first from the creature); its length is capped by the stamina
// left, it reflects off the walls of `obstacleMask`, and its whole broken line is charged to stamina.
// When stamina is spent, or on request, the chain is launched; the path runner then takes one position
// per physics step from GetFutureStep.
//
// Input: InputManager (touch 0 or the primary mouse button), the scene's Camera2D for world points,
// and dl::uiHitTester() as the user interface's graphic hit-tester. The round scene always has a UI
// canvas, which installs the hit-tester; without one a press is refused and logged
// ("Can't find Graphic Raycaster"), so headless tests install a tester of their own.
//
// obstacleMask is a list of physics layer names ("Wall", ...), resolved to a mask in Setup and on
// first use.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Objects/Player/IPlayerPathing.h"
#include "game/Objects/Player/StepPosition.h"

namespace dl {

class PlayerInformationScriptable;
class GameStateVariable;
class FloatVariable;
class IntVariable;
class BoolVariable;
class EventObjectScriptable;
class EventScriptable;
class ChosenLineHandler;
class PointerHandler;
class Camera2D;
class UiHitTester;
class SoundEffectPlayer;
class AbstractAudioHolder;

// The broken line of one dash and whether it met a wall.
struct ReflectedDash {
  std::vector<Vec3> points;
  bool hasCollided = false;
};

class PlayerLineDragPathing : public Component, public IPlayerPathing {
 public:
  static constexpr int kMaxReflections = 30;     // repetitions after the first contact: 31 contact points
  static constexpr float kRayOffset = 0.05f;     // next ray starts this share of the travel past a contact
  static constexpr double kAutoLaunchStamina = 0.1;  // compared in double precision

  PlayerInformationScriptable* playerInformation = nullptr;
  GameStateVariable* gameStateVariable = nullptr;
  FloatVariable* remainingStamina = nullptr;
  float staminaPerUnit = 1;
  FloatVariable* baseStamina = nullptr;       // the reference length for isLong
  FloatVariable* liveStaminaValue = nullptr;  // remaining stamina minus the drag in progress
  std::vector<StepPosition> stepPositions;
  bool hasStartedMovement = false;
  int currentStepPosition = 0;  // planning: dashes committed; moving: the dash being run
  int bounceIndex = 0;          // moving: the segment of the current dash being run
  float wallAvoidanceAmount = 0.1f;
  std::vector<std::string> obstacleMask;  // layer names
  bool isReadyToMove = false;
  UiHitTester* graphicRaycaster = nullptr;
  bool hasPressedDown = false;
  Vec3 touchPoint;
  Vec3 pullDirection;
  bool isDragging = false;
  float timer = 0;
  std::optional<StepPosition> currentStep;
  float minimumDistance = 0.1f;
  float waitTimeForInput = 0.4f;
  IntVariable* numberOfDashesCreated = nullptr;
  EventObjectScriptable* OnCanUndo = nullptr;
  EventObjectScriptable* OnCanMoveButton = nullptr;
  EventScriptable* OnPathCreated = nullptr;
  EventScriptable* OnPressTooShort = nullptr;  // a release refused for a press under waitTimeForInput
  Handle<ChosenLineHandler> line;
  Handle<PointerHandler> pointer;
  Handle<SoundEffectPlayer> soundEffect;  // the entity's sound-effect player (taken in Setup)
  AbstractAudioHolder* longDashSoundClip = nullptr;
  AbstractAudioHolder* shortDashSoundClip = nullptr;
  BoolVariable* isMovementTutorial = nullptr;
  BoundEvent<> OnBounceExcecuted;
  CallbackList<> onPathDone;
  CallbackList<> onLaunchMovement;
  Handle<Camera2D> camera;

  // --- IPlayerPathing
  float MaxPullDistance() const override;
  float PlayerStamina() const override;
  CallbackList<>& OnPathDone() override { return onPathDone; }
  CallbackList<>& OnLaunchMovement() override { return onLaunchMovement; }
  void Setup() override;
  void ResetPathing() override;
  void ResetVariables() override;
  bool IsPathDone() const override;
  Vec3 GetFutureStep(float speed) override;
  void UpdatePlanning() override;
  void UndoLastStep() override;
  void LaunchMovement() override;

  // The reflected dash from pos.startPoint along dir (its length is the travel).
  ReflectedDash CalculateIntermediateEndpoint(const StepPosition& pos, Vec3 dir);
  void CalculateIntermediateEndpoint(const StepPosition& pos, Vec3 dir, ReflectedDash& out);
  LayerMask resolvedObstacleMask();
  // Adds stamina to the planning phase in progress (an extra dash step earned by a combo); the next
  // planning phase starts from the creature's stamina again.
  void GrantExtraStamina(float amount);

  // Called with the clip each time a dash starts running (after it was handed to the sound player).
  CallbackList<AbstractAudioHolder*> onDashSound;

 private:
  void resetStamina();
  void startNewDash();
  void failedDrawReset();
  void release();
  void cancelStationaryPress();
  void nextDash();
  void playDashSound(bool isLong);
  Vec3 fingerWorldPoint();
  void callCanButtons(bool show);
  float remaining() const;
  void setRemaining(float v);
  void setLive(float v);

  LayerMask mask_ = 0;
  bool maskResolved_ = false;
  ReflectedDash scratch_;
};

}  // namespace dl
