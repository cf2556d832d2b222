/*
 * Runs the equipped player power from charging to spending, and draws its button and background.
 * PlayerPowerHandler looks the power up by the selected id among the components PlayerPowerLoader
 * collected, and drives it through IPlayerPower. Its cooldownTimer holds the charge and powerUsed
 * the armed state; the charge reaches the button through the shared cooldownProgress variable,
 * while the button and the background read powerUsed from the handler. Arming alone costs nothing:
 * DeactivatePowers() empties the charge, and only if the power was armed. The powers themselves
 * mostly raise or lower a flag that others read, and the bomb places an entity that kills around
 * itself.
 */
#include "game/Objects/PowerUps/PlayerPowers.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/FirstEncounter.h"
#include "game/Objects/Units/DeathController.h"

namespace dl {

// ------------------------------------------------------------------ data

void PlayerPowersInfoScriptable::ApplyBuy() {
  if (isUnlocked) isUnlocked->SetValue(true);
}

// Null entries are skipped, and with a duplicate id the first in the list wins. Callers must allow
// for nullptr.
PlayerPowersInfoScriptable* PlayerPowerHolder::GetPowerSOFromID(int id) const {
  for (PlayerPowersInfoScriptable* p : allPlayerPowers)
    if (p && p->id == id) return p;
  return nullptr;
}

// ------------------------------------------------------------------ loader and handler

void PlayerPowerLoader::onCreate() {
  // Clearing first keeps a repeated call from listing a power twice. The pointers are not owned:
  // the components belong to the entity. IPlayerPower is no Component, hence the dynamic_cast
  // across to it.
  playerPowers.clear();
  for (auto& c : entity().components())
    if (auto* p = dynamic_cast<IPlayerPower*>(c.get())) playerPowers.push_back(p);
}

IPlayerPower* PlayerPowerLoader::GetPower(int power) const {
  for (IPlayerPower* p : playerPowers)
    if (p->CheckID(power)) return p;
  return nullptr;
}

void PlayerPowerHandler::onStart() {
  if (!playerPowerLoader.get()) playerPowerLoader.reset(getComponent<PlayerPowerLoader>());
  cooldownTimer = 0;
  if (cooldownProgress) cooldownProgress->SetValue(0);
  currentPowerID = selectedPowerId ? selectedPowerId->value : 0;
  // GetPower reads the list that the loader fills in its onCreate, so that must have run before. A
  // null result turns the handler off: charging, kills, arming and spending all check
  // activatedPower first.
  activatedPower = playerPowerLoader.get() ? playerPowerLoader->GetPower(currentPowerID) : nullptr;
  if (!activatedPower) {
    log::info("No player power answers id {}: the power button stays idle", currentPowerID);
    return;
  }
  if (PlayerPowersInfoScriptable* info = playerPowerInfo ? playerPowerInfo->GetPowerSOFromID(currentPowerID) : nullptr)
    ReportFirstEncounter(engine(), info->name());
}

void PlayerPowerHandler::update() {
  // Without an isPaused variable no time is charged, though kills still add to the timer.
  if (activatedPower && isPaused && isPaused->value) SetCooldownTimer(cooldownTimer + time().deltaTime);
}

// Stores the charge in seconds and publishes it as a fraction: 5 s of a 20 s charge time gives
// 0.25. There is no upper limit, so 25 s gives 1.25 and readers of cooldownProgress have to clamp
// it.
void PlayerPowerHandler::SetCooldownTimer(float amount) {
  cooldownTimer = amount;
  if (!cooldownProgress || !activatedPower) return;
  // A charge time of 0 (or less) is charged at once rather than divided by.
  float chargeTime = activatedPower->GetCooldownTimer();
  cooldownProgress->SetValue(chargeTime > 0 ? amount / chargeTime : 1.0f);
}

void PlayerPowerHandler::OnKill() {
  // The amount per kill is in seconds, not a fraction: the default 0.1 moves a 20 s charge on by
  // 0.005.
  if (activatedPower) SetCooldownTimer(cooldownTimer + progressAmountPerKill);
}

// Toggles the armed state, in planning only. Arming leaves cooldownTimer as it is, so the player
// can disarm and arm again without losing charge, and the recharge check still passes when
// disarming.
void PlayerPowerHandler::ActivatePower() {
  if (!gameState || gameState->value != GameState::Planning || !activatedPower) return;
  if (!activatedPower->CheckRechargeTime(cooldownTimer)) return;
  if (powerUsed) {
    activatedPower->DeactivatePower();
    powerUsed = false;
    // Raised after powerUsed has changed, because listeners such as
    // PlayerpowerBackground::FollowArmed read that field back from the handler.
    OnArmedChanged.invoke();
  } else {
    activatedPower->ActivatePower();
    powerUsed = true;
    PlayerPowersInfoScriptable* info = playerPowerInfo ? playerPowerInfo->GetPowerSOFromID(currentPowerID) : nullptr;
    // The sound is optional: it needs both an armSound on the power and a SoundEffectPlayer on
    // this entity.
    if (info && info->armSound)
      if (auto* sound = getComponent<SoundEffectPlayer>()) sound->PlayEffect(info->armSound);
    OnArmedChanged.invoke();
  }
}

// Spends an armed power: the charge returns to 0 and both events fire. A power that was not armed
// keeps its charge, so a run without it costs nothing.
void PlayerPowerHandler::DeactivatePowers() {
  if (!activatedPower) return;
  if (powerUsed) {
    // Cleared before the events, so listeners already see the power as disarmed.
    powerUsed = false;
    SetCooldownTimer(0);
    if (powerDeactivated) powerDeactivated->Call();
    OnArmedChanged.invoke();
  }
  // Also reached when the power was not armed, which makes sure its flag is down in either case.
  activatedPower->DeactivatePower();
}

// ------------------------------------------------------------------ bomb

void BombPlayerPower::PlaceBomb() {
  // The handler sets this through ActivatePower and clears it through DeactivatePower, so calls
  // made while the power is not armed place nothing.
  if (!isPowerActivated) return;
  if (!instantiate(bombPrefab, entity().position(), entity().rotation()))
    log::error("{}: the bomb could not be placed", entity().path());
}

// Does all its work in one go: finds the colliders in the circle, kills their units, shows the
// explosion and destroys itself. Without a physics module it kills nothing but still explodes and
// goes.
void BombPlayerPowerInstanceController::onStart() {
  killed = 0;
  if (PhysicsModule* physics = PhysicsModule::get()) {
    Vec3 at = entity().position();
    LayerMask mask = 0;
    // Joins the layers into one mask. With no layer named the mask stays 0 and the search is
    // skipped.
    for (const std::string& layer : enemyMask) mask |= physics->maskOf({std::string_view(layer)});
    int n = mask ? physics->overlapCircle({at.x, at.y}, radius, hits, mask, true) : 0;
    // A unit with several colliders appears several times, and a dead one still has its colliders:
    // each living unit is killed once.
    std::vector<DeathController*> done;
    for (int i = 0; i < n; ++i) {
      Entity* e = hits[static_cast<size_t>(i)].entity;
      // The hits were gathered before the first kill, so an entity may have been destroyed by an
      // earlier turn of this loop.
      if (!e || e->isDestroyed()) continue;
      DeathController* d = e->getComponent<DeathController>();
      // The collider may sit on a child of the unit, so the controller is looked for on the
      // parents when the entity itself has none.
      if (!d) d = e->getComponentInParent<DeathController>();
      if (!d || !d->IsAlive() || std::find(done.begin(), done.end(), d) != done.end()) continue;
      done.push_back(d);
      // The bomb passes itself as the killer, so it has to exist until the loop is done; destroy()
      // comes last.
      d->Kill(entityPtr());
      ++killed;
    }
  }
  instantiate(explosionEffect, entity().position(), entity().rotation());
  entity().destroy();
}

// ------------------------------------------------------------------ time stop

void AddTimePlayerPower::ActivatePower() {
  // The local field records the state on the component, while the shared variable is what other
  // code reads. DeactivatePower resets both.
  isPowerActivated = true;
  if (addTimePowerActive) addTimePowerActive->SetValue(true);
}

void AddTimePlayerPower::DeactivatePower() {
  isPowerActivated = false;
  if (addTimePowerActive) addTimePowerActive->SetValue(false);
}

// ------------------------------------------------------------------ flag powers

void PlayerFlagPower::write(BoolVariable* flag, bool on) {
  // Shared by the flag powers; with no flag assigned the power can still be armed and spent,
  // without effect.
  if (flag) flag->SetValue(on);
}

// ------------------------------------------------------------------ the button

void PlayerPowerUIController::onStart() {
  PlayerPowersInfoScriptable* info = powers && selectedPowerId ? powers->GetPowerSOFromID(selectedPowerId->value) : nullptr;
  // The name is set only for a known power; the colours below need info as well, hence the early
  // return that hides the button.
  if (Entity* l = label.get(); l && info)
    if (auto* text = l->getComponent<Label>()) text->text = info->powerName;
  if (!info) {
    entity().setActive(false);
    return;
  }
  const Color c = info->backgroundColor;
  if (auto* image = getComponent<Image>()) image->outlineColor = c;
  // Fill and armed mark take the power's red, green and blue but a fixed opacity, 0.4 and 0.85,
  // whatever the alpha of backgroundColor.
  if (Entity* f = fill.get())
    if (auto* image = f->getComponent<Image>()) image->color = Color{c.r, c.g, c.b, 0.4f};
  if (Entity* a = armedMark.get())
    if (auto* image = a->getComponent<Image>()) image->color = Color{c.r, c.g, c.b, 0.85f};
}

void PlayerPowerUIController::update() {
  // The published charge can exceed 1, and without the clamp the fill would grow past its full
  // width. 1.25 becomes exactly 1, which is why the equality test for buttonActive below works.
  float p = std::clamp(cooldownProgress ? cooldownProgress->value : 0.0f, 0.0f, 1.0f);
  if (Entity* f = fill.get()) {
    Vec3 s = f->localScale();
    f->setLocalScale({p, s.y, s.z});
  }
  buttonActive = p == 1.0f;
  // setActive is called only when the state differs, not every frame.
  if (Entity* r = readyMark.get(); r && r->activeSelf() != buttonActive) r->setActive(buttonActive);
  const bool armed = handler.get() && handler->powerUsed;
  if (Entity* a = armedMark.get(); a && a->activeSelf() != armed) a->setActive(armed);
}

// ------------------------------------------------------------------ the background

void PlayerpowerBackground::onCreate() {
  if (!background.get()) background.reset(getComponent<Image>());
  if (!group.get()) group.reset(getComponent<FadeGroup>());
  currentPower = powers && selectPowerId ? powers->GetPowerSOFromID(selectPowerId->value) : nullptr;
  // Gives the image its default colour and powerActive its matching false, the state FollowArmed
  // compares against.
  RemoveBackground();
}

void PlayerpowerBackground::ToggleBackgroundColor() {
  Image* bg = background.get();
  if (!bg) return;
  // Chosen from the state before the toggle: active fades back to the default, inactive fades to
  // the power's colour. Without a known power both directions lead to the default.
  const Color to = powerActive || !currentPower ? defaultColor : currentPower->backgroundColor;
  // Ends a fade still running on this image, so that two tweens do not write its colour at the
  // same time.
  engine().system<TweenEngine>().killByTarget(bg->lifetime());
  engine()
      .system<TweenEngine>()
      .toColor([h = Handle<Image>(bg)] { return h.get() ? h->color : Color{}; },
               [h = Handle<Image>(bg)](Color c) {
                 if (auto* i = h.get()) i->color = c;
               },
               to, fadeTime)
      .setTarget(bg->lifetime());
  // Flipped at once, not when the fade ends, so a second call during the fade turns it back.
  powerActive = !powerActive;
}

void PlayerpowerBackground::RemoveBackground() {
  if (Image* bg = background.get()) {
    // The running fade has to end first, or its next step would overwrite the default colour.
    engine().system<TweenEngine>().killByTarget(bg->lifetime());
    bg->color = defaultColor;
  }
  powerActive = false;
}

// Toggles only on a difference, so repeated events are harmless: after arming, armed and
// powerActive are both true and another call does nothing. A missing handler counts as not armed.
void PlayerpowerBackground::FollowArmed() {
  const bool armed = handler.get() && handler->powerUsed;
  if (armed != powerActive) ToggleBackgroundColor();
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(PlayerPowersInfoScriptable, Asset) {
  t.field("powerName", &PlayerPowersInfoScriptable::powerName);
  t.field("id", &PlayerPowersInfoScriptable::id);
  t.field("isUnlocked", &PlayerPowersInfoScriptable::isUnlocked);
  t.field("image", &PlayerPowersInfoScriptable::image);
  t.field("backgroundColor", &PlayerPowersInfoScriptable::backgroundColor);
  t.field("cooldownTime", &PlayerPowersInfoScriptable::cooldownTime);
  t.field("armSound", &PlayerPowersInfoScriptable::armSound);
  t.field("description", &PlayerPowersInfoScriptable::description);
  t.method("ApplyBuy", &PlayerPowersInfoScriptable::ApplyBuy);
}

DL_REGISTER_TYPE(PlayerPowerHolder, Asset) { t.field("allPlayerPowers", &PlayerPowerHolder::allPlayerPowers); }

// No fields to set: the list of powers is found in onCreate.
DL_REGISTER_TYPE(PlayerPowerLoader, Component) {}

// activatedPower is not registered, since onStart derives it from the selected id.
DL_REGISTER_TYPE(PlayerPowerHandler, Component) {
  t.field("gameState", &PlayerPowerHandler::gameState);
  t.field("playerPowerLoader", &PlayerPowerHandler::playerPowerLoader);
  t.field("currentPowerID", &PlayerPowerHandler::currentPowerID);
  t.field("playerPowerInfo", &PlayerPowerHandler::playerPowerInfo);
  t.field("selectedPowerId", &PlayerPowerHandler::selectedPowerId);
  t.field("cooldownProgress", &PlayerPowerHandler::cooldownProgress);
  t.field("progressAmountPerKill", &PlayerPowerHandler::progressAmountPerKill);
  t.field("isPaused", &PlayerPowerHandler::isPaused);
  t.field("powerDeactivated", &PlayerPowerHandler::powerDeactivated);
  t.field("cooldownTimer", &PlayerPowerHandler::cooldownTimer);
  t.field("powerUsed", &PlayerPowerHandler::powerUsed);
  t.field("OnArmedChanged", &PlayerPowerHandler::OnArmedChanged);
  t.method("ActivatePower", &PlayerPowerHandler::ActivatePower);
  t.method("DeactivatePowers", &PlayerPowerHandler::DeactivatePowers);
  t.method("OnKill", &PlayerPowerHandler::OnKill);
  t.method("SetCooldownTimer", &PlayerPowerHandler::SetCooldownTimer);
}

DL_REGISTER_TYPE(BombPlayerPower, Component) {
  t.field("info", &BombPlayerPower::info);
  t.field("isPowerActivated", &BombPlayerPower::isPowerActivated);
  t.field("bombPrefab", &BombPlayerPower::bombPrefab);
  t.method("PlaceBomb", &BombPlayerPower::PlaceBomb);
}

// The hits buffer and the kill count are left out, as they are filled only while the bomb runs.
DL_REGISTER_TYPE(BombPlayerPowerInstanceController, Component) {
  t.field("radius", &BombPlayerPowerInstanceController::radius);
  t.field("enemyMask", &BombPlayerPowerInstanceController::enemyMask);
  t.field("explosionEffect", &BombPlayerPowerInstanceController::explosionEffect);
}

DL_REGISTER_TYPE(AddTimePlayerPower, Component) {
  t.field("powerInfo", &AddTimePlayerPower::powerInfo);
  t.field("isPowerActivated", &AddTimePlayerPower::isPowerActivated);
  t.field("addTimePowerActive", &AddTimePlayerPower::addTimePowerActive);
  t.field("rechargeTime", &AddTimePlayerPower::rechargeTime);
}

// powerInfo and rechargeTime come from PlayerFlagPower, which has no registration of its own, so
// each flag power lists them itself.
DL_REGISTER_TYPE(PlayerInvinciblePower, Component) {
  t.field("powerInfo", &PlayerInvinciblePower::powerInfo);
  t.field("invinciblePowerActive", &PlayerInvinciblePower::invinciblePowerActive);
  t.field("rechargeTime", &PlayerInvinciblePower::rechargeTime);
}

DL_REGISTER_TYPE(PlayerSpeedUpPower, Component) {
  t.field("powerInfo", &PlayerSpeedUpPower::powerInfo);
  t.field("speedPowerActive", &PlayerSpeedUpPower::speedPowerActive);
  t.field("rechargeTime", &PlayerSpeedUpPower::rechargeTime);
}

DL_REGISTER_TYPE(PlayerpowerBackground, Component) {
  t.field("background", &PlayerpowerBackground::background);
  t.field("group", &PlayerpowerBackground::group);
  t.field("fadeTime", &PlayerpowerBackground::fadeTime);
  t.field("defaultColor", &PlayerpowerBackground::defaultColor);
  t.field("powers", &PlayerpowerBackground::powers);
  t.field("selectPowerId", &PlayerpowerBackground::selectPowerId);
  t.field("powerActive", &PlayerpowerBackground::powerActive);
  t.field("handler", &PlayerpowerBackground::handler);
  t.method("ToggleBackgroundColor", &PlayerpowerBackground::ToggleBackgroundColor);
  t.method("RemoveBackground", &PlayerpowerBackground::RemoveBackground);
  t.method("FollowArmed", &PlayerpowerBackground::FollowArmed);
}

// buttonActive is not listed because update() works it out anew every frame.
DL_REGISTER_TYPE(PlayerPowerUIController, Component) {
  t.field("cooldownProgress", &PlayerPowerUIController::cooldownProgress);
  t.field("fill", &PlayerPowerUIController::fill);
  t.field("readyMark", &PlayerPowerUIController::readyMark);
  t.field("label", &PlayerPowerUIController::label);
  t.field("armedMark", &PlayerPowerUIController::armedMark);
  t.field("handler", &PlayerPowerUIController::handler);
  t.field("powers", &PlayerPowerUIController::powers);
  t.field("selectedPowerId", &PlayerPowerUIController::selectedPowerId);
}

}  // namespace dl
