/*
 * Sells boosters for Bits and shows the stock the player holds. Both buy buttons follow one path:
 * check that the product is sellable, take the price from the CoinManager, then let the product
 * hand out its boosters and report the spend to analytics. BuyBoosterController puts a question in
 * the middle, so its purchase finishes in a routine that waits over frames for the answer. The
 * inventory row and the hop tween know nothing of the buttons; they listen to a booster's
 * amountOwned and react when its value changes.
 */
#include "game/Objects/Store/BoosterShop.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "engine/render/Sprite.h"
#include "engine/services/ServicesModule.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Services/Analytics.h"

namespace dl {

// ------------------------------------------------------------------ the product

std::string BoosterProduct::BoosterProductNameTranslated() const {
  return localization(Engine::current()).text(boosterProductLocalizationTag);
}

// Only grants and takes no payment: both buy paths call it after TrySpend has succeeded. Empty
// entries are skipped, so a list of A, A and null gives two of A.
void BoosterProduct::ApplyBuy() {
  for (PowerUpInfoScriptable* b : boosterSOs)
    if (b) b->AddAmount(1);
}

// A refused price leaves the old one in force: at 50, a new price of -1 keeps 50. Zero is accepted
// here, and Sellable() accepts it too.
void BoosterProduct::FillFromRemoteConfig(int newPrice) {
  if (newPrice < 0) {
    log::error("Booster product {} (id {}): a negative price ({}) is refused; it keeps {}", name(), id, newPrice, price);
    return;
  }
  price = newPrice;
}

namespace {
// Without an analytics service the report is dropped and the purchase stands.
void sendSpend(const Component& c, int price, const std::string& itemID) {
  if (AnalyticsService* a = analyticsOf(c)) a->resourceEvent(AnalyticsService::kFlowSink, "BITS", price, "Booster", itemID);
}
void showPrice(LocalizedFormattedTextFiller* f, int price) {
  if (f) f->FormatText({std::to_string(price)});
}
}  // namespace

// ------------------------------------------------------------------ bought at once

void BuyBitsController::onStart() {
  if (boosterProduct) showPrice(boosterPrice.get(), boosterProduct->price);
}

bool BuyBitsController::Buy() {
  if (!boosterProduct || !coinManager) return false;
  // Tested before any Bits are taken, so a negative price never reaches TrySpend and a product
  // with an empty booster list is never charged for.
  if (!boosterProduct->Sellable()) {
    log::error("{}: {} cannot be sold (price {})", entity().path(), boosterProduct->name(), boosterProduct->price);
    return false;
  }
  // Checked and taken in one step: a balance below the price buys nothing.
  if (!coinManager->TrySpend(boosterProduct->price)) {
    OnNotBought.invoke();
    return false;
  }
  // Reached only once the Bits are gone; the grant comes before OnBought, so its listeners run
  // when the boosters have been added.
  boosterProduct->ApplyBuy();
  sendSpend(*this, boosterProduct->price, itemID);
  OnBought.invoke();
  return true;
}

// ------------------------------------------------------------------ bought after a question

void BuyBoosterController::onStart() {
  // Without a product, the price text, the badge and the panel stay as the scene set them up.
  if (!boosterProduct) return;
  price = boosterProduct->price;
  showPrice(boosterPrice.get(), price);
  // With a mostPopular value of 2, only the entry whose index is 2 wears the badge; with no
  // variable set, the title is hidden.
  const bool badge = mostPopular && mostPopular->value == index;
  if (Entity* t = mostPopularTitle.get()) t->setActive(badge);
  showModal(false);
}

// The three settings change together: alpha alone would leave an invisible panel that still
// catches presses.
void BuyBoosterController::showModal(bool on) {
  if (FadeGroup* g = buyModal.get()) {
    g->alpha = on ? 1.0f : 0.0f;
    g->interactable = on;
    g->blocksHits = on;
  }
}

void BuyBoosterController::Buy() {
  // While asking_ is set, further presses are dropped, so one button cannot have two purchase
  // routines sharing popUp_ and price.
  if (!boosterProduct || !coinManager || asking_) return;
  // The configured price may have come after the shop was built.
  price = boosterProduct->price;
  showPrice(boosterPrice.get(), price);
  ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
  if (!boosterProduct->Sellable()) {
    log::error("{}: {} cannot be sold (price {})", entity().path(), boosterProduct->name(), price);
    return;
  }
  // This check only spares the player a pointless question and takes nothing; the Bits are taken
  // in purchase().
  if (!coinManager->CanUseAmount(price)) {
    if (toasts) toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    return;
  }
  // One question at a time on the screen.
  if (engine().findComponent<AcceptPopUpController>()) return;
  // Without a set parent, the walk goes up to the root and does not stop at the first Canvas, so
  // the outermost one wins: for a button in Canvas A inside Canvas B, the question goes under B.
  // With no Canvas above, it goes under this entity.
  Entity* under = acceptPopUpParent.get();
  if (!under)
    for (Entity* cur = entityPtr(); cur; cur = cur->parent())
      if (cur->getComponent<Canvas>()) under = cur;
  if (!under) under = entityPtr();
  Entity* copy = instantiate(acceptPopUpPrefab, Vec3{}, 0, under, entity().scene());
  AcceptPopUpController* p = copy ? copy->getComponentInChildren<AcceptPopUpController>() : nullptr;
  // Covers both a failed instantiate and a template lacking the component. A copy without the
  // component could never be answered, so it is destroyed; asking_ is still false here, so the
  // button can be pressed again.
  if (!p) {
    log::error("{}: the question template gives no AcceptPopUpController", entity().path());
    if (copy) copy->destroy();
    return;
  }
  // The choice goes by list length, not by distinct boosters: one entry gives the unit text, while
  // the same booster listed three times gives the pack text.
  const char* key = boosterProduct->boosterSOs.size() == 1 ? "SHOP_BOOSTER_BUY_VERIFICATION_UNIT" : "SHOP_BOOSTER_BUY_VERIFICATION_PACK";
  p->SetText(localization(engine()).format(key, boosterProduct->BoosterProductNameTranslated(), price));
  p->Reset();
  popUp_.reset(p);
  // Set before the routine starts, because purchase() clears it at its end; setting it afterwards
  // could leave the button locked.
  asking_ = true;
  showModal(true);
  startRoutine(purchase());
}

// Waits until the question is answered or its pop-up is gone. It charges the price member that
// Buy() stored and put in the question, so a new configured price arriving meanwhile does not
// change what the player agreed to.
Routine BuyBoosterController::purchase() {
  while (popUp_.get() && !popUp_.get()->hasResponded) co_await NextFrame{};
  // Read before the handle is reset. A pop-up that vanished without an answer counts as no.
  const bool yes = popUp_.get() && popUp_.get()->response;
  popUp_.reset();
  if (yes && boosterProduct && coinManager) {
    ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
    // The balance may have changed while the question was open: checked and taken in one step.
    if (coinManager->TrySpend(price)) {
      boosterProduct->ApplyBuy();
      sendSpend(*this, price, itemID);
      if (toasts) toasts->ShowGreen("SHOP_TOAST_BOUGHT_BOOSTER");
      OnBought.invoke();
    } else if (toasts) {
      toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    }
  }
  // Yes, no, a vanished pop-up and too few Bits all end here, which hides the panel and lets Buy()
  // run again.
  showModal(false);
  asking_ = false;
}

// ------------------------------------------------------------------ inventory rows

void BoosterInventoryItemFiller::onCreate() {
  if (!group.get()) group.reset(getComponent<FadeGroup>());
  if (powerUpInfoScriptable && powerUpInfoScriptable->amountOwned) {
    // The callback goes through a handle rather than a raw this, so a call after the row is gone
    // does nothing.
    Handle<BoosterInventoryItemFiller> self(this);
    sub_ = powerUpInfoScriptable->amountOwned->OnValueChangedCallbacks.add([self] {
      if (auto* f = self.get()) f->Refresh();
    }, this, 0, lifetime());
  }
  // The callback reports changes only, so the stock already held has to be shown once here.
  Refresh();
}

// A row without a booster counts as stock 0. With the default emptyTransparentAmount, stock 0
// gives alpha 0.5 and stock 3 gives alpha 1.
void BoosterInventoryItemFiller::Refresh() {
  const int n = powerUpInfoScriptable ? powerUpInfoScriptable->AmountOwned() : 0;
  if (FadeGroup* g = group.get()) g->alpha = n > 0 ? 1.0f : emptyTransparentAmount;
  if (Image* i = icon.get(); i && powerUpInfoScriptable && powerUpInfoScriptable->image) {
    i->sprite = powerUpInfoScriptable->image;
    i->shape = ImageShape::Sprite;
  }
  if (Label* l = amountOwned.get()) l->text = std::to_string(n);
}

void BoosterPurchasedTween::onCreate() {
  trans_.reset(getComponent<RectTransform>());
  // The rest height is taken once, before any hop has moved the entity; every hop starts from it
  // and returns to it.
  if (RectTransform* r = trans_.get()) baseY_ = r->anchoredPosition.y;
  if (boosterInformation && boosterInformation->amountOwned) {
    Handle<BoosterPurchasedTween> self(this);
    sub_ = boosterInformation->amountOwned->OnValueChangedCallbacks.add([self] {
      if (auto* t = self.get()) t->GainedBooster();
    }, this, 0, lifetime());
  }
}

void BoosterPurchasedTween::onDestroy() {
  sub_.reset();
  engine().system<TweenEngine>().killByTarget(lifetime());
}

void BoosterPurchasedTween::GainedBooster() {
  RectTransform* r = trans_.get();
  if (!r) return;
  ++played;
  TweenEngine& tweens = engine().system<TweenEngine>();
  // The running hop must end before the position is reset, or its setter would go on writing y
  // against the new one.
  tweens.killByTarget(lifetime());
  // Starts from rest every time, so quick repeats never drift.
  r->anchoredPosition.y = baseY_;
  entity().setLocalScale({1, 1, 1});
  Handle<RectTransform> h(r);
  auto y = [h] { return h.get() ? h->anchoredPosition.y : 0.0f; };
  auto setY = [h](float v) {
    if (auto* t = h.get()) t->anchoredPosition.y = v;
  };
  TweenTarget<ITweenTransform> target = tweenTransformOf(entity());
  auto seq = tweens.sequence();
  // Tagged with lifetime() so that the killByTarget calls here and in onDestroy() find this
  // sequence.
  seq.setTarget(lifetime());
  // The rise and the fall are appended in order, while the scales are inserted at fixed times.
  // With the defaults, y rises by 5 over 0 to 0.5 as the scale grows to 2, and the shrink back to
  // 1 starts at 0.5.
  seq.append(tweens.to(y, setY, baseY_ + upOffsetAmount, tweenDuration).setEase(Ease::OutSine))
      .insert(0, tweens.scale(target, scaleOffsetAmount, tweenDuration))
      .insert(tweenDuration, tweens.scale(target, 1.0f, tweenDuration))
      .append(tweens.to(y, setY, baseY_, tweenDuration).setEase(Ease::InSine));
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(BoosterProduct, Asset) {
  t.field("boosterSOs", &BoosterProduct::boosterSOs);
  t.field("price", &BoosterProduct::price);
  t.field("id", &BoosterProduct::id);
  t.field("boosterProductLocalizationTag", &BoosterProduct::boosterProductLocalizationTag);
  t.method("ApplyBuy", &BoosterProduct::ApplyBuy);
}

DL_REGISTER_TYPE(BuyBitsController, Component) {
  t.field("itemID", &BuyBitsController::itemID);
  t.field("mostPopular", &BuyBitsController::mostPopular);
  t.field("boosterProduct", &BuyBitsController::boosterProduct);
  t.field("coinManager", &BuyBitsController::coinManager);
  t.field("boosterPrice", &BuyBitsController::boosterPrice);
  t.field("mostPopularTitle", &BuyBitsController::mostPopularTitle);
  t.field("OnBought", &BuyBitsController::OnBought);
  t.field("OnNotBought", &BuyBitsController::OnNotBought);
  // Binds the void wrapper, so a bound caller learns the outcome from OnBought or OnNotBought
  // instead of the returned bool.
  t.method("Buy", &BuyBitsController::BuyBound);
}

DL_REGISTER_TYPE(BuyBoosterController, Component) {
  t.field("index", &BuyBoosterController::index);
  t.field("itemID", &BuyBoosterController::itemID);
  t.field("mostPopular", &BuyBoosterController::mostPopular);
  t.field("boosterProduct", &BuyBoosterController::boosterProduct);
  t.field("coinManager", &BuyBoosterController::coinManager);
  t.field("boosterPrice", &BuyBoosterController::boosterPrice);
  t.field("mostPopularTitle", &BuyBoosterController::mostPopularTitle);
  t.field("buyModal", &BuyBoosterController::buyModal);
  t.field("acceptPopUpPrefab", &BuyBoosterController::acceptPopUpPrefab);
  t.field("acceptPopUpParent", &BuyBoosterController::acceptPopUpParent);
  // A value set here lasts only without a product; otherwise onStart() and Buy() overwrite it with
  // the product's price.
  t.field("price", &BuyBoosterController::price);
  t.field("OnBought", &BuyBoosterController::OnBought);
  t.method("Buy", &BuyBoosterController::Buy);
}

DL_REGISTER_TYPE(BoosterInventoryItemFiller, Component) {
  t.field("amountOwned", &BoosterInventoryItemFiller::amountOwned);
  t.field("icon", &BoosterInventoryItemFiller::icon);
  t.field("group", &BoosterInventoryItemFiller::group);
  t.field("emptyTransparentAmount", &BoosterInventoryItemFiller::emptyTransparentAmount);
  t.field("powerUpInfoScriptable", &BoosterInventoryItemFiller::powerUpInfoScriptable);
  t.method("Refresh", &BoosterInventoryItemFiller::Refresh);
}

DL_REGISTER_TYPE(BoosterPurchasedTween, Component) {
  t.field("boosterInformation", &BoosterPurchasedTween::boosterInformation);
  t.field("upOffsetAmount", &BoosterPurchasedTween::upOffsetAmount);
  t.field("scaleOffsetAmount", &BoosterPurchasedTween::scaleOffsetAmount);
  t.field("tweenDuration", &BoosterPurchasedTween::tweenDuration);
  t.method("GainedBooster", &BoosterPurchasedTween::GainedBooster);
}

}  // namespace dl
