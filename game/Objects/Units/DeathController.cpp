/*
 * Keeps a unit's life count in an IntVariable and turns lost lives, kills and self-destruction
 * into one death announcement. OnLoseLife, Kill and SelfDestruct all end in announce(), where
 * announced_ lets the first cause through; SetAlive(true) or a positive count arms it again. The
 * protection after a lost life is counted down in update(), which OnLoseLife switches on and which
 * switches itself off.
 */
#include "game/Objects/Units/DeathController.h"

#include <algorithm>
#include <any>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/IntVariable.h"

namespace dl {

// Also called by the setters below when livesVar is still null. ownLives_ owns the private
// variable and livesVar only points at it, so ownLives_ must stay set as long as livesVar refers
// to it.
void DeathController::onCreate() {
  if (!livesVar) {
    ownLives_ = std::make_shared<IntVariable>();
    livesVar = ownLives_.get();
  }
}

int DeathController::Lives() const { return livesVar ? livesVar->value : 0; }

void DeathController::SetAlive(bool status) {
  isAlive = status;
  if (status) announced_ = false;
}

void DeathController::livesRestored() {
  if (livesVar && livesVar->value > 0) announced_ = false;
}

void DeathController::SetLives(int amount) {
  if (!livesVar) onCreate();
  livesVar->SetValue(amount);
  livesRestored();
}

// The floor of 0 is applied before the optional maximum: 2 lives plus 3 with a maximum of 4 gives
// 5, stored as 4. A negative amount can bring the count to 0, but that announces no death.
void DeathController::AddHeart(int amount) {
  if (!livesVar) onCreate();
  int v = livesVar->value + amount;
  v = std::max(v, 0);
  if (maxLivesVar) v = std::min(v, maxLivesVar->value);
  livesVar->SetValue(v);
  livesRestored();
}

void DeathController::OnLoseLife() {
  if (invic) return;
  if (!livesVar) onCreate();
  invicTimer = invicibilityTimer;
  setUpdating(true);  // the frame update runs the invincibility timer
  // Lives never go below 0: a unit already out of lives stays at 0 (the hearts display counts from it).
  const bool hadLife = livesVar->value > 0;
  livesVar->SetValue(std::max(livesVar->value - 1, 0));
  // hadLife was read before the write, because 1 to 0 and 0 to 0 leave the same count and only the
  // first loses a life.
  if (hadLife && OnLifeLostScriptable) OnLifeLostScriptable->Call();
  if (livesVar->value <= 0) announce(nullptr, false);
  invic = true;
}

void DeathController::Kill(Entity* killedBy) {
  isAlive = false;
  announce(killedBy, true);
}

void DeathController::SelfDestruct() {
  isAlive = false;
  announce(nullptr, false);
}

void DeathController::OnDeath(Entity* obj) {
  if (obj && obj->tag() == "Player") Kill(obj);
}

void DeathController::announce(Entity* killedBy, bool withPayload) {
  if (announced_) return;
  // Set before the listeners run, so a listener that kills this unit again returns at the check
  // above instead of recursing.
  announced_ = true;
  OnDie.invoke();
  OnDieCallbacks.invoke();
  if (!OnDieScriptable) return;
  if (withPayload) OnDieScriptable->Call(std::any(TwoObject{Handle<Entity>(killedBy), Handle<Entity>(entityPtr())}));
  else OnDieScriptable->Call(std::any{});
}

void DeathController::update() {
  // With 1 second of protection and frames of 0.25, the fourth frame reaches 0 and clears invic,
  // and the fifth stops the updates here.
  if (invicTimer <= 0) {
    setUpdating(false);  // nothing to count down until the next lost life
    return;
  }
  invicTimer -= time().deltaTime;
  if (invicTimer <= 0) invic = false;
}

DL_REGISTER_TYPE(DeathController, Component) {
  t.field("isAlive", &DeathController::isAlive);
  t.field("OnDieScriptable", &DeathController::OnDieScriptable);
  t.field("OnLifeLostScriptable", &DeathController::OnLifeLostScriptable);
  t.field("OnDie", &DeathController::OnDie);
  t.field("livesVar", &DeathController::livesVar);
  t.field("maxLivesVar", &DeathController::maxLivesVar);
  t.field("invicibilityTimer", &DeathController::invicibilityTimer);
  t.field("invicTimer", &DeathController::invicTimer);
  t.field("invic", &DeathController::invic);
  t.method("SetAlive", &DeathController::SetAlive);
  t.method("SetLives", &DeathController::SetLives);
  t.method("AddHeart", &DeathController::AddHeart);
  t.method("OnLoseLife", &DeathController::OnLoseLife);
  t.method("Kill", &DeathController::Kill);
  t.method("SelfDestruct", &DeathController::SelfDestruct);
  t.method("OnDeath", &DeathController::OnDeath);
}

}  // namespace dl
