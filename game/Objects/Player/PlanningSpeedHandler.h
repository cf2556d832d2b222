#pragma once
// The world speed ratio: fades `currentRatioVariable` to the planning ratio while the player plans and
// back to full speed (or to a standstill under the add-time power) while the creature runs. Enemies,
// bosses, pick-ups and spawners scale their motion and timing by it.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"

namespace dl {

class GameStateVariable;
class FloatVariable;
class BoolVariable;

class PlanningSpeedHandler : public Component {
 public:
  static constexpr const char* kTweenId = "RatioFade";

  GameStateVariable* gameState = nullptr;
  FloatVariable* planningRatio = nullptr;
  FloatVariable* currentRatioVariable = nullptr;
  BoolVariable* addTimePowerIsActive = nullptr;
  float fadeTime = 1;

  // Applies the current state (also called on every state write).
  void OnStateChanged();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void fadeTo(float target);
  SubscriptionBag subs_;
};

// Copies the world speed ratio into the animation parameter "RatioPlanningSpeed", when created and
// every frame, so that animations slow down with the world. `animator` is the runtime of the entity's
// animation controller, handed over by the component that owns it (none: nothing to slow down).
class Animator;

class AnimatorRatioPlanningSpeedApplier : public Component {
 public:
  static constexpr const char* kParameter = "RatioPlanningSpeed";

  FloatVariable* ratioPlanning = nullptr;
  Animator* animator = nullptr;

 protected:
  void onCreate() override { apply(); }
  void update() override { apply(); }

 private:
  void apply();
};

}  // namespace dl
