/*
 * Fills the power shop with cards and runs buying and equipping on each. CreatePowerShop makes a
 * card per listed power and hands it over through Init, which fills the texts and subscribes to
 * the selected-power id. Buy and PlayerPowerSelect check whether the action is allowed, open a
 * question with ask, then start a routine that waits over frames for the answer. State can change
 * during that wait, so purchase tests it again before charging. Writing the selected id is what
 * moves the highlight, as each subscribed card redraws itself.
 */
#include "game/Objects/Store/PowerShop.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "engine/render/Sprite.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/PowerUps/PlayerPowers.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Services/Analytics.h"

namespace dl {

// ------------------------------------------------------------------ CreatePowerShop

void CreatePowerShop::onStart() {
  if (!allPowers) {
    log::error("{}: the power shop has no power list", entity().path());
    return;
  }
  Entity* under = grid.get() ? grid.get() : entityPtr();
  for (PlayerPowersInfoScriptable* power : allPowers->allPlayerPowers) {
    if (!power) continue;
    Entity* card = instantiate(powerSelectPrefab, under->position(), 0, under, entity().scene());
    BuyPowerButton* b = card ? card->getComponentInChildren<BuyPowerButton>() : nullptr;
    if (!b) {
      log::error("{}: the power card template gives no BuyPowerButton", entity().path());
      if (card) card->destroy();
      // Cards share one template, so the next power would fail the same way: the loop ends here
      // instead of logging the error per power.
      return;
    }
    card->setName("Power" + std::to_string(power->id));
    b->Init(power);
  }
}

// ------------------------------------------------------------------ BuyPowerButton

void BuyPowerButton::Init(PlayerPowersInfoScriptable* power) {
  powerInfoSO = power;
  // Init can be called with null, which leaves the card with no power; Buy and PlayerPowerSelect
  // then do nothing.
  if (!power) return;
  if (Image* i = powerImage.get(); i && power->image) {
    i->sprite = power->image;
    i->shape = ImageShape::Sprite;
  }
  if (Label* l = selectText.get()) l->text = power->powerName;
  // The price is the card's own field and is not taken from the power, so cards from one template
  // start with the same price.
  if (Label* l = buyText.get()) l->text = std::to_string(price);
  if (LocalizedFormattedTextFiller* f = chargeText.get()) f->FormatText({std::to_string(power->cooldownTime)});
  if (Label* l = descriptionText.get(); l && !power->description.empty())
    l->text = localization(engine()).text(power->description);
  if (price < 0) log::error("{}: the price of {} is negative ({}): it cannot be bought", entity().path(), power->name(), price);
  UpdateButtonState();
  UpdateSelectedPower();
  if (selectedPowerId) {
    // The callback goes through a handle, so a change of the id after the card is gone finds null
    // instead of a dead card.
    Handle<BuyPowerButton> self(this);
    selectedSub_ = selectedPowerId->OnValueChangedCallbacks.add([self] {
      if (auto* b = self.get()) b->UpdateSelectedPower();
    }, this, 0, lifetime());
  }
}

// Shows at most one of three controls: the buy button when locked, the select button when
// unlocked, the mark when unlocked and equipped. A missing power or missing unlock flag counts as
// locked, so such a card shows the buy button.
void BuyPowerButton::UpdateButtonState() {
  const bool unlocked = powerInfoSO && powerInfoSO->isUnlocked && powerInfoSO->isUnlocked->value;
  const bool equipped = powerInfoSO && selectedPowerId && selectedPowerId->value == powerInfoSO->id;
  if (Entity* b = buyButton.get()) b->setActive(!unlocked);
  if (Entity* s = selectButton.get()) s->setActive(unlocked && !equipped);
  if (Entity* m = equippedMark.get()) m->setActive(unlocked && equipped);
}

void BuyPowerButton::UpdateSelectedPower() {
  const bool equipped = powerInfoSO && selectedPowerId && selectedPowerId->value == powerInfoSO->id;
  if (Image* bg = background.get()) {
    bg->outlineColor = equipped ? selectedBackground : normalBackground;
    bg->glow = equipped ? 22.0f : 0.0f;
  }
  UpdateButtonState();
}

AcceptPopUpController* BuyPowerButton::ask(const TemplateRef& prefab, const std::string& text) {
  // One question at a time on the screen: another card's (or any) open question is answered first.
  if (engine().findComponent<AcceptPopUpController>()) return nullptr;
  // An explicit parent wins. Otherwise the climb runs to the root without stopping at the first
  // canvas, so the outermost one is kept, and the card itself serves when there is none.
  Entity* under = popUpParent.get();
  if (!under)
    for (Entity* cur = entityPtr(); cur; cur = cur->parent())
      if (cur->getComponent<Canvas>()) under = cur;
  if (!under) under = entityPtr();
  Entity* copy = instantiate(prefab, Vec3{}, 0, under, entity().scene());
  AcceptPopUpController* p = copy ? copy->getComponentInChildren<AcceptPopUpController>() : nullptr;
  if (!p) {
    log::error("{}: the question template gives no AcceptPopUpController", entity().path());
    if (copy) copy->destroy();
    return nullptr;
  }
  p->SetText(text);
  p->Reset();
  // Storing the pop-up makes isAsking true, which turns away further Buy and PlayerPowerSelect
  // calls until the routine clears it.
  popUp_.reset(p);
  return p;
}

void BuyPowerButton::Buy() {
  if (!powerInfoSO || !coinManager || isAsking()) return;
  if (powerInfoSO->isUnlocked && powerInfoSO->isUnlocked->value) return;
  ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
  if (price < 0) {
    log::error("{}: {} has a negative price ({}): not sold", entity().path(), powerInfoSO->name(), price);
    return;
  }
  // An early test that spares the player a question about a power they cannot pay for; no Bits are
  // taken until TrySpend in purchase.
  if (!coinManager->CanUseAmount(price)) {
    if (toasts) toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    return;
  }
  if (!ask(acceptControllerPrefab, localization(engine()).format("SHOP_BUY_POWER", powerInfoSO->powerName))) return;
  startRoutine(purchase());
}

Routine BuyPowerButton::purchase() {
  while (popUp_.get() && !popUp_.get()->hasResponded) co_await NextFrame{};
  // The wait also ends when the pop-up no longer exists, and that counts as a no.
  const bool yes = popUp_.get() && popUp_.get()->response;
  // Cleared before any exit below, so that the card can ask again whatever the outcome.
  popUp_.reset();
  // The power may have been unlocked during the question, in which case nothing is charged.
  if (!yes || !powerInfoSO || (powerInfoSO->isUnlocked && powerInfoSO->isUnlocked->value)) co_return;
  ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
  // The balance may have changed while the question was open: checked and taken in one step.
  if (!coinManager->TrySpend(price)) {
    if (toasts) toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    co_return;
  }
  // Reached with the price already paid, so no exit may come between TrySpend and this unlock.
  powerInfoSO->ApplyBuy();
  UpdateButtonState();
  if (AnalyticsService* a = analyticsOf(*this))
    a->resourceEvent(AnalyticsService::kFlowSink, "BITS", price, "PlayerPower", powerInfoSO->powerName);
  // Equips the new power and, through the id's callbacks, moves the outline from the old card to
  // this one.
  if (selectedPowerId) selectedPowerId->SetValue(powerInfoSO->id);
  if (toasts)
    toasts->Instantiate(localization(engine()).format("SHOP_TOAST_BOUGHT_PLAYER_POWER", powerInfoSO->powerName),
                        ToastPopUpSpawner::eToastType::GREEN);
}

void BuyPowerButton::PlayerPowerSelect() {
  if (!powerInfoSO || !selectedPowerId || isAsking()) return;
  if (selectedPowerId->value == powerInfoSO->id) return;
  // A locked power cannot be equipped, and a missing unlock flag counts as locked.
  if (!powerInfoSO->isUnlocked || !powerInfoSO->isUnlocked->value) return;
  if (!ask(equipeControllerPrefab, localization(engine()).format("SHOP_EQUIP_POWER", powerInfoSO->powerName))) return;
  startRoutine(equip());
}

Routine BuyPowerButton::equip() {
  while (popUp_.get() && !popUp_.get()->hasResponded) co_await NextFrame{};
  const bool yes = popUp_.get() && popUp_.get()->response;
  popUp_.reset();
  if (!yes || !powerInfoSO || !selectedPowerId) co_return;
  UpdateButtonState();
  selectedPowerId->SetValue(powerInfoSO->id);
  if (ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance())
    toasts->Instantiate(localization(engine()).format("SHOP_TOAST_EQUIPPED_PLAYER_POWER", powerInfoSO->powerName),
                        ToastPopUpSpawner::eToastType::GREEN);
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(CreatePowerShop, Component) {
  t.field("allPowers", &CreatePowerShop::allPowers);
  t.field("powerSelectPrefab", &CreatePowerShop::powerSelectPrefab);
  t.field("grid", &CreatePowerShop::grid);
}

// popUp_ and selectedSub_ are not registered: they hold the state of a running card, set by ask
// and Init.
DL_REGISTER_TYPE(BuyPowerButton, Component) {
  t.field("acceptControllerPrefab", &BuyPowerButton::acceptControllerPrefab);
  t.field("equipeControllerPrefab", &BuyPowerButton::equipeControllerPrefab);
  t.field("popUpParent", &BuyPowerButton::popUpParent);
  t.field("coinManager", &BuyPowerButton::coinManager);
  t.field("powerInfoSO", &BuyPowerButton::powerInfoSO);
  t.field("selectedPowerId", &BuyPowerButton::selectedPowerId);
  t.field("price", &BuyPowerButton::price);
  t.field("powerImage", &BuyPowerButton::powerImage);
  t.field("background", &BuyPowerButton::background);
  t.field("selectedBackground", &BuyPowerButton::selectedBackground);
  t.field("normalBackground", &BuyPowerButton::normalBackground);
  t.field("selectText", &BuyPowerButton::selectText);
  t.field("buyText", &BuyPowerButton::buyText);
  t.field("buyButton", &BuyPowerButton::buyButton);
  t.field("selectButton", &BuyPowerButton::selectButton);
  t.field("equippedMark", &BuyPowerButton::equippedMark);
  t.field("chargeText", &BuyPowerButton::chargeText);
  t.field("descriptionText", &BuyPowerButton::descriptionText);
  t.method("Buy", &BuyPowerButton::Buy);
  t.method("PlayerPowerSelect", &BuyPowerButton::PlayerPowerSelect);
  t.method("UpdateButtonState", &BuyPowerButton::UpdateButtonState);
  t.method("UpdateSelectedPower", &BuyPowerButton::UpdateSelectedPower);
}

}  // namespace dl
