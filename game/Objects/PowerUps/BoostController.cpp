/*
 * Drives a booster button from a booster asset: the asset holds the activation flag and the stock,
 * and the button, label and ring mirror them. ActivateBoost sets the flag, UseBoost spends one
 * from stock only while it is set, and DeactivateBoost clears it, so UseBoost must run before
 * DeactivateBoost. Stock changes made elsewhere reach the button through a subscription taken in
 * onCreate. BoostActivationHandler reads the flags from the assets directly and needs no link to
 * the buttons.
 */
#include "game/Objects/PowerUps/BoostController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/FirstEncounter.h"
#include "game/Objects/PowerUps/PowerUps.h"

namespace dl {

// A missing booster or stock variable counts as zero, which also makes the button
// non-interactable.
int BoostController::stock() const {
  return powerUpInfo && powerUpInfo->amountOwned ? powerUpInfo->amountOwned->value : 0;
}

void BoostController::onCreate() {
  // This comes before the return for a missing booster, so even such a button clears the round's
  // count.
  if (amountOfBoostersUsed) amountOfBoostersUsed->SetValue(0);
  if (!button.get()) button.reset(getComponent<Button>());
  if (!powerUpInfo) {
    log::error("{}: a booster button without its booster", entity().path());
    return;
  }
  // A flag left set by a round that did not end cleanly is cleared here.
  if (powerUpInfo->isActivated && powerUpInfo->isActivated->value) powerUpInfo->isActivated->SetValue(false);
  if (Entity* s = selected.get()) s->setActive(false);
  UpdateAmount();
  // Without an image in the asset, the icon keeps the sprite it was set up with.
  if (Image* i = icon.get(); i && powerUpInfo->image) {
    i->sprite = powerUpInfo->image;
    i->shape = ImageShape::Sprite;
  }
  if (powerUpInfo->amountOwned) {
    // The callback holds a handle instead of a bare pointer, so it does nothing once this
    // component is gone.
    Handle<BoostController> self(this);
    stockSub_ = powerUpInfo->amountOwned->OnValueChangedCallbacks.add([self] {
      if (auto* b = self.get()) b->UpdateAmount();
    }, this, 0, lifetime());
  }
  if (stock() > 0) ReportFirstEncounter(engine(), powerUpInfo->name());
}

void BoostController::onDestroy() {
  stockSub_.reset();
  // The flag lives in the asset and outlasts this component; left set, it would still read as
  // activated when the next round opens.
  DeactivateBoost();
}

void BoostController::UpdateAmount() {
  const int n = stock();
  if (Button* b = button.get()) b->SetInteractable(n > 0);
  if (Label* l = amountOwned.get()) l->text = std::to_string(n);
}

void BoostController::ActivateBoost() {
  if (!gamestate || gamestate->value != GameState::Planning || !powerUpInfo) return;
  // The flag is read before onClickOnBoost is raised, so a listener that changes it cannot alter
  // how this tap is handled. Tapping an activated booster raises the event again but does not
  // switch the booster off.
  const bool was = powerUpInfo->isActivated && powerUpInfo->isActivated->value;
  if (onClickOnBoost) onClickOnBoost->Call();
  if (was) return;
  if (stock() > 0) {
    if (powerUpInfo->isActivated) powerUpInfo->isActivated->SetValue(true);
    if (Entity* s = selected.get()) s->setActive(true);
  } else {
    OnError.invoke();
  }
}

void BoostController::UseBoost() {
  if (!powerUpInfo || !powerUpInfo->isActivated || !powerUpInfo->isActivated->value) return;
  // Stock may have dropped since the tap, so it is checked again. If none is left, nothing is
  // spent or announced, and the flag stays set until DeactivateBoost.
  if (stock() <= 0) return;
  if (amountOfBoostersUsed) amountOfBoostersUsed->SetValue(amountOfBoostersUsed->value + 1);
  powerUpInfo->AddAmount(-1);
  UpdateAmount();
  log::info("Booster {} used: {} left", powerUpInfo->name(), stock());
  // Raised last, so listeners find the count and the stock already updated: with 3 owned before
  // the run, they read 2.
  if (onBoostUsed) onBoostUsed->Call();
}

// UseBoost leaves the flag set, which lets BoostActivationHandler report the booster as active
// until this is called. Calling it with nothing activated just hides the ring.
void BoostController::DeactivateBoost() {
  if (powerUpInfo && powerUpInfo->isActivated && powerUpInfo->isActivated->value) powerUpInfo->isActivated->SetValue(false);
  if (Entity* s = selected.get()) s->setActive(false);
}

namespace {
// A handler slot with no asset, or an asset with no flag, reads as not activated.
bool activated(const PowerUpInfoScriptable* p) { return p && p->isActivated && p->isActivated->value; }
}  // namespace

bool BoostActivationHandler::SpeedBoostActivated() const { return activated(hasActivatedSpeedBoost); }
bool BoostActivationHandler::InvincibleBoostActivated() const { return activated(hasActivatedInvincibleBoost); }
bool BoostActivationHandler::TimeBoostActivated() const { return activated(hasActivatedTimeBoost); }

DL_REGISTER_TYPE(BoostController, Component) {
  t.field("gamestate", &BoostController::gamestate);
  t.field("powerUpInfo", &BoostController::powerUpInfo);
  t.field("button", &BoostController::button);
  t.field("icon", &BoostController::icon);
  t.field("selected", &BoostController::selected);
  t.field("amountOwned", &BoostController::amountOwned);
  t.field("maxUsesPerWorld", &BoostController::maxUsesPerWorld);
  t.field("onClickOnBoost", &BoostController::onClickOnBoost);
  t.field("onBoostUsed", &BoostController::onBoostUsed);
  t.field("amountOfBoostersUsed", &BoostController::amountOfBoostersUsed);
  t.field("OnError", &BoostController::OnError);
  t.method("ActivateBoost", &BoostController::ActivateBoost);
  t.method("UseBoost", &BoostController::UseBoost);
  t.method("DeactivateBoost", &BoostController::DeactivateBoost);
  t.method("UpdateAmount", &BoostController::UpdateAmount);
}

DL_REGISTER_TYPE(BoostActivationHandler, Component) {
  t.field("hasActivatedSpeedBoost", &BoostActivationHandler::hasActivatedSpeedBoost);
  t.field("hasActivatedInvincibleBoost", &BoostActivationHandler::hasActivatedInvincibleBoost);
  t.field("hasActivatedTimeBoost", &BoostActivationHandler::hasActivatedTimeBoost);
}

}  // namespace dl
