#include "game/Objects/RoundFlow/Timer/RoundTimerController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

static void set(FloatVariable* v, float x) { if (v) v->SetValue(x); }
static void set(BoolVariable* v, bool x) { if (v) v->SetValue(x); }

bool RoundTimerController::inert() const { return !roundHasLevelTimer(); }

float RoundTimerController::roundLength() const {
  const CreatureInformation* c = roundCreature();
  return c ? static_cast<float>(c->roundLength) : 0.0f;
}

void RoundTimerController::onStart() {
  if (inert()) return;
  if (!timer) {
    log::warn("RoundTimerController on {} has no timer value; the round runs without a clock", entityName());
    return;
  }
  set(finalRoundLength, roundLength());
  timer->SetValue(finalRoundLength ? finalRoundLength->value : roundLength());
  set(IsTimerActive, false);
  if (isEndlessMode && isEndlessMode->value) destroy();
}

void RoundTimerController::StartTimer() {
  if (inert() || !timer) return;
  set(finalRoundLength, roundLength());
  timer->SetValue(finalRoundLength ? finalRoundLength->value : roundLength());
  // A fresh round has not been lost to the clock, whatever an earlier round left in the shared flag.
  set(WasKilledByTime, false);
  log::info("Start timer {}", roundLength());
  set(IsTimerActive, true);
}

void RoundTimerController::ReviveTimer() {
  if (inert() || !timer) return;
  // Only a round lost to the clock gets time back. A round lost by lives keeps the time it had left:
  // the revive must not take time away, and its length (revive time included) stays as it was.
  const bool ranOut = isTimerDone;
  isTimerDone = false;
  set(WasKilledByTime, false);
  if (!ranOut) return;
  timer->SetValue(0);
  timer->Add(reviveTime ? reviveTime->value : 0.0f);
  if (finalRoundLength) finalRoundLength->Add(reviveTime ? reviveTime->value : 0.0f);
}

void RoundTimerController::update() {
  if (inert() || !timer) return;
  if (!isTimerDone && timer->value <= 0) {
    isTimerDone = true;
    set(WasKilledByTime, true);
    if (OnTimerDone) OnTimerDone->Call(std::any{});
    return;
  }
  if (!active()) return;
  if (gameState && gameState->value == GameState::GameOver) return;
  float left = timer->value - time().deltaTime;
  timer->SetValue(left < 0 ? 0 : left);
}

DL_REGISTER_TYPE(RoundTimerController, Component) {
  t.field("finalRoundLength", &RoundTimerController::finalRoundLength);
  t.field("reviveTime", &RoundTimerController::reviveTime);
  t.field("OnTimerDone", &RoundTimerController::OnTimerDone);
  t.field("timer", &RoundTimerController::timer);
  t.field("isEndlessMode", &RoundTimerController::isEndlessMode);
  t.field("isUsingTimer", &RoundTimerController::isUsingTimer);
  t.field("isTimerDone", &RoundTimerController::isTimerDone);
  t.field("WasKilledByTime", &RoundTimerController::WasKilledByTime);
  t.field("IsTimerActive", &RoundTimerController::IsTimerActive);
  t.field("gameState", &RoundTimerController::gameState);
  t.method("StartTimer", &RoundTimerController::StartTimer);
  t.method("ReviveTimer", &RoundTimerController::ReviveTimer);
}

}  // namespace dl
