/*
 * Drives one shared speed ratio from the game state. Creation subscribes to the state and applies
 * it once, each later state write replaces the running fade, and destruction ends both the
 * subscription and the fade. The second component reads a ratio and passes it on to an animator
 * each frame.
 */
#include "game/Objects/Player/PlanningSpeedHandler.h"

#include "engine/core/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"

namespace dl {

void PlanningSpeedHandler::onCreate() {
  if (!gameState || !currentRatioVariable) {
    log::error("{}: PlanningSpeedHandler needs gameState and currentRatioVariable", entityName());
    return;
  }
  subs_.add(gameState->OnValueChangedCallbacks.add([this] { OnStateChanged(); }, this, 0, lifetime()));
  // The subscription reports later writes only, so the state already in force is applied by hand.
  OnStateChanged();
}

void PlanningSpeedHandler::onDestroy() {
  subs_.clear();
  Engine::current().system<TweenEngine>().killById(kTweenId);
}

void PlanningSpeedHandler::fadeTo(float target) {
  // The lambdas hold the variable itself and not this component; setTarget ties the tween to the
  // component's lifetime.
  FloatVariable* ratio = currentRatioVariable;
  Engine::current().system<TweenEngine>()
      .to([ratio] { return ratio->value; }, [ratio](float v) { ratio->SetValue(v); }, target, fadeTime)
      .setEase(Ease::InSine)
      .setId(kTweenId)
      .setTarget(lifetime());
}

void PlanningSpeedHandler::OnStateChanged() {
  if (!gameState || !currentRatioVariable) return;
  // Ends the old fade before any branch: the default branch writes 1 directly, and a fade still
  // running would overwrite it.
  Engine::current().system<TweenEngine>().killById(kTweenId);
  switch (gameState->value) {
    case GameState::Planning:
      fadeTo(planningRatio ? planningRatio->value : 1.0f);
      break;
    case GameState::Moving:
      // Without the power variable the ratio goes to 1, the same as with the power off.
      fadeTo(addTimePowerIsActive && addTimePowerIsActive->value ? 0.0f : 1.0f);
      break;
    default:
      currentRatioVariable->SetValue(1);
      break;
  }
}

void AnimatorRatioPlanningSpeedApplier::apply() {
  if (animator && ratioPlanning) animator->setFloat(kParameter, ratioPlanning->value);
}

DL_REGISTER_TYPE(PlanningSpeedHandler, Component) {
  t.field("gameState", &PlanningSpeedHandler::gameState);
  t.field("planningRatio", &PlanningSpeedHandler::planningRatio);
  t.field("currentRatioVariable", &PlanningSpeedHandler::currentRatioVariable);
  t.field("addTimePowerIsActive", &PlanningSpeedHandler::addTimePowerIsActive);
  t.field("fadeTime", &PlanningSpeedHandler::fadeTime);
}

DL_REGISTER_TYPE(AnimatorRatioPlanningSpeedApplier, Component) {
  t.field("ratioPlanning", &AnimatorRatioPlanningSpeedApplier::ratioPlanning);
}

}  // namespace dl
