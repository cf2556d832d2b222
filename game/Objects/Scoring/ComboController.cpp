/*
 * Counts the kills of one run and settles them when the round goes back to planning. OnKilledEnemy
 * raises the shared combo value, keeps the best combo, shows the pop-up and notes an earned extra
 * step in comboUpsGained. OnGameStateChanged later hands that note over through nmbrOfExtraSteps
 * and starts the next run from zero.
 */
#include "game/Objects/Scoring/ComboController.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Pools/EntityPool.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"

namespace dl {

void ComboController::onCreate() {
  if (currentComboLevel) currentComboLevel->SetValue(0);
  else log::warn("ComboController on {} has no currentComboLevel: no combo is counted", entityName());
  if (comboMaxVar) comboMaxVar->SetValue(0);
  comboUpsGained = 0;
  if (currentGameState) {
    Handle<ComboController> self(this);
    // The callback holds a handle instead of a bare pointer, so it does nothing once the component
    // is gone.
    stateSub_ = currentGameState->OnValueChangedCallbacks.add(
        [self] {
          if (auto* c = self.get()) c->OnGameStateChanged();
        },
        this, 0, lifetime());
  } else {
    log::warn("ComboController on {} has no currentGameState: the combo is never reset", entityName());
  }
}

void ComboController::OnKilledEnemy(std::any payload) {
  const TwoObject* kill = payloadAs<TwoObject>(payload);
  if (!kill || !currentComboLevel || !kill->attackee.get()) return;  // nobody's kill: no combo
  Entity* dead = kill->attacked.get();
  if (!dead || dead->tag() != kEnemyTag) return;

  currentComboLevel->Add(1);
  float combo = currentComboLevel->value;
  // comboMaxVar is not cleared between runs, so runs of 4 and then 2 leave it at 4.
  if (comboMaxVar && combo > static_cast<float>(comboMaxVar->value))
    comboMaxVar->SetValue(static_cast<int>(std::trunc(combo)));
  if (combo > 1) {
    // The combo was raised above, so whatever reads it while the pop-up is being enabled gets the
    // new number.
    showPopUp(*dead);
    OnComboStepUp.invoke();
  }
  // Kills add 1 at a time, so a run passes through exactly 3. Assigning 1 instead of adding keeps
  // the reward at one step: a run of 7 kills still earns one.
  if (combo == kComboForExtraStep) comboUpsGained = 1;
}

void ComboController::showPopUp(const Entity& dead) {
  EntityPool* p = pool.get();
  if (!p) return;  // a round without pop-ups
  if (Entity* popUp = p->Get(dead.position(), 0, &entity())) popUp->setActive(true);
}

void ComboController::OnGameStateChanged() {
  if (!currentGameState || currentGameState->value != GameState::Planning) return;
  // Written even when it is 0, which clears the step granted for the run before. It has to come
  // before comboUpsGained is reset below.
  if (nmbrOfExtraSteps) nmbrOfExtraSteps->SetValue(static_cast<float>(comboUpsGained));
  comboUpsGained = 0;
  if (currentComboLevel) currentComboLevel->SetValue(0);
}

DL_REGISTER_TYPE(ComboController, Component) {
  t.field("currentGameState", &ComboController::currentGameState);
  t.field("currentComboLevel", &ComboController::currentComboLevel);
  t.field("comboMaxVar", &ComboController::comboMaxVar);
  t.field("pool", &ComboController::pool);
  t.field("nmbrOfExtraSteps", &ComboController::nmbrOfExtraSteps);
  t.field("comboUpsGained", &ComboController::comboUpsGained);
  t.field("OnComboStepUp", &ComboController::OnComboStepUp);
  t.method("OnKilledEnemy", &ComboController::OnKilledEnemy);
  t.method("OnGameStateChanged", &ComboController::OnGameStateChanged);
}

}  // namespace dl
