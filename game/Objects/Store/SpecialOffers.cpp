/*
 * Runs two kinds of featured offer on top of IAPController. A fixed special offer shows its
 * product's price and coin amount, starts the purchase on a click and reports the outcome, matched
 * by packID, through a toast and a bound event. A promotion starts from a remote configuration
 * fetch: the answer is turned into an index, the index picks an entry of promotionItems, and a
 * fresh display is instantiated and filled from it. The index is remembered in lastPromotion,
 * which later supplies it when no fresh value arrives. A negative index stands for no promotion
 * throughout.
 */
#include "game/Objects/Store/SpecialOffers.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Store/IAPController.h"
#include "game/Objects/Store/IAPProducts.h"
#include "game/Objects/Store/StoreTiles.h"

namespace dl {

// ------------------------------------------------------------------ SpecialOfferController

void SpecialOfferController::onCreate() {
  SpecialOfferController* self = this;
  // This subscription lasts from creation to destruction, unlike those in subs_, so a connection
  // made while the offer is disabled still refreshes its price.
  if (IAPController* c = IAPController::instance())
    connectSub_ = c->OnConnect.add([self] { if (auto* p = self->setPriceFromIAP.get()) p->SetPrice(); }, this, 0, lifetime());
  if (!product) {
    log::error("SpecialOfferController on {}: no product", entityName());
    return;
  }
  // The Bits shown are those of the coin items (the last one's, with several).
  int coins = -1;
  // The typeid comparison accepts exactly IAPCoinPackSO, not classes derived from it. The wallet
  // check then separates currencies: with coinManager set to the Bits wallet, a bundle of 500 Bits
  // and 20 DNA gives 500. Without a coinManager every coin item counts.
  for (AbstractIAPPackSO* item : product->GetProducts())
    if (item && typeid(*item) == typeid(IAPCoinPackSO) &&
        (!coinManager || static_cast<IAPCoinPackSO*>(item)->coinManager == coinManager))
      coins = item->Amount();
  // The amount is still -1 when no coin item matched, and the text then stays as it was; an amount
  // of 0 is written.
  if (auto* f = amountOfCoins.get(); f && coins >= 0) f->FormatText({std::to_string(coins)});
  if (auto* p = setPriceFromIAP.get()) p->SetStoreItemController(product);
}

// Listens for purchase outcomes only while the offer is enabled. Without a controller or a product
// there is nothing to match, so nothing is subscribed.
void SpecialOfferController::onEnable() {
  IAPController* c = IAPController::instance();
  if (!c || !product) return;
  SpecialOfferController* self = this;
  subs_.add(c->OnPurchaseSuccess.add(
      [self](const StoreProduct& p) {
        // The controller reports purchases of other products here too, so the ID check keeps this
        // offer from announcing them as its own.
        if (!self->product || p.id != self->product->packID) return;
        if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) t->ShowGreen("SHOP_TOAST_BOUGHT_SPECIAL");
        self->OnPurchaseSuccesful.invoke();
      },
      this, 1, lifetime()));
  subs_.add(c->OnPurchaseFailed.add(
      [self](const Transaction& tr) {
        // A failure carries a transaction instead of a product, so the match goes through
        // productId.
        if (!self->product || tr.productId != self->product->packID) return;
        if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) t->ShowRed("SHOP_TOAST_PURCHASE_FAILED");
        log::info("Failed of type {}", tr.productId);
        self->OnPurchaseFailure.invoke();
      },
      this, 2, lifetime()));
  // Asked for on each enable as well as on OnConnect, so the price does not depend on that event
  // coming after the offer is shown.
  if (auto* p = setPriceFromIAP.get()) p->SetPrice();
}

// connectSub_ is kept on purpose: only the purchase callbacks stop, and onEnable adds them again
// without doubling them.
void SpecialOfferController::onDisable() { subs_.clear(); }

void SpecialOfferController::onDestroy() {
  subs_.clear();
  connectSub_.reset();
}

// Only starts the purchase. The result comes back later through the callbacks added in onEnable,
// which compare against this same packID.
void SpecialOfferController::OnClick() {
  if (!product) return;
  if (IAPController* c = IAPController::instance()) c->BuyItem(product->packID);
}

// ------------------------------------------------------------------ PromotedObjectFiller

void PromotedObjectFiller::UpdatePromotionalObject(PromotionInformationScriptable* info) {
  // Stored before the null check, so passing null also turns Buy into a no-op while the images and
  // texts keep their last content.
  promotionInfo = info;
  if (!info) return;
  // Without an icon in the data, the image already on the display stays.
  if (Image* i = icon.get(); i && info->icon) {
    i->shape = ImageShape::Sprite;
    i->sprite = info->icon;
  }
  if (Image* i = secondaryIcon.get()) {
    // Unlike the main icon, a missing secondary one switches its image off; setting the state both
    // ways lets a display be refilled from one promotion to another.
    i->setEnabled(info->secondaryIcon != nullptr);
    if (info->secondaryIcon) {
      i->shape = ImageShape::Sprite;
      i->sprite = info->secondaryIcon;
    }
  }
  if (Label* l = title.get()) l->text = info->title;
  if (SetPriceFromIAP* p = setPrice.get()) {
    if (info->iapStoreInfo) p->SetStoreItemController(info->iapStoreInfo);
  }
}

void PromotedObjectFiller::Buy() {
  if (!promotionInfo || !promotionInfo->iapStoreInfo) return;
  if (IAPController* c = IAPController::instance()) c->BuyItem(promotionInfo->iapStoreInfo->packID);
}

// ------------------------------------------------------------------ PromotionController

void PromotionController::onCreate() {
  auto* m = engine().module<ServicesModule>();
  if (!m) {
    log::warn("PromotionController on {}: no remote configuration in this run; no promotion", entityName());
    return;
  }
  PromotionController* self = this;
  // Subscribed before fetch() is called, so an answer that comes at once is not missed.
  sub_ = m->remoteConfig().FetchCompleted.add([self](const ConfigResponse& r) { self->onFetched(r); }, this, 0, lifetime());
  m->remoteConfig().fetch();
}

void PromotionController::onDestroy() { sub_.reset(); }

// Takes the index from the fresh answer, from the remembered value, or on failure from the
// fallbacks. The fallbacks apply only while the selection is negative, so an index that is already
// set survives a failed fetch.
void PromotionController::onFetched(const ConfigResponse& r) {
  if (r.status == ConfigRequestStatus::Success) {
    if (r.origin == ConfigOrigin::Remote) {
      int id = -1;
      // Both 3 and "3" give index 3. A missing key, or a value of another type such as 2.5, leaves
      // -1.
      if (auto it = r.body.find("PromotionID"); r.body.is_object() && it != r.body.end()) {
        if (it->is_number_integer()) id = it->get<int>();
        else if (it->is_string()) {
          try {
            // stoi throws on text that does not begin with a number and on values outside int's
            // range; the catch keeps id at -1.
            id = std::stoi(it->get<std::string>());
          } catch (...) {
            log::warn("PromotionController: \"PromotionID\" is \"{}\", not a number; no promotion", it->get<std::string>());
          }
        }
      }
      selectedPromotionID = id;
      // A -1 is remembered too, so a promotion withdrawn remotely does not return from the cached
      // path.
      if (lastPromotion) lastPromotion->SetValue(id);
    } else if (r.origin == ConfigOrigin::Cached) {
      selectedPromotionID = lastPromotion ? lastPromotion->LatestValue() : -1;
    }
  } else if (offlineFallback && selectedPromotionID < 0) {
    // No fresh settings: what was received last, or else the offline copy's promotion.
    int id = lastPromotion ? lastPromotion->LatestValue() : -1;
    // The offline copy is asked only when nothing usable was remembered, and its index is not
    // written to lastPromotion.
    if (id < 0)
      if (GameConfigHandler* g = GameConfigHandler::instanceIn(engine())) id = g->GetRemoteSettings("PromotionID", -1);
    selectedPromotionID = id;
  }
  rebuild();
}

// Replaces the display with the selected promotion. A negative index returns before anything is
// touched, so existing children stay. Any other index clears them first: with three items, 0 to 2
// show an entry, while 3 leaves the parent empty and logs a warning. The index is a position in
// promotionItems; the entry's ID field is not compared.
void PromotionController::rebuild() {
  if (selectedPromotionID < 0) return;
  Entity* under = childrenParent.get() ? childrenParent.get() : entityPtr();
  // Walks a copy, because destroying a child can change the list being iterated.
  for (Entity* child : std::vector<Entity*>(under->children().begin(), under->children().end())) child->destroy();
  shown_.reset();
  if (selectedPromotionID >= int(promotionItems.size()) || !promotionItems[selectedPromotionID]) {
    log::warn("PromotionController on {}: \"PromotionID\" {} names no promotion (there are {}); none is shown",
              entityName(), selectedPromotionID, promotionItems.size());
    return;
  }
  Entity* e = instantiate(promotedObjectPrefab, under->position(), 0, under, under->scene());
  auto* f = e ? e->getComponent<PromotedObjectFiller>() : nullptr;
  if (!f) {
    // An instance without the filler could not be filled or bought from, so it is removed again
    // and shown() stays null.
    log::error("PromotionController on {}: the display template gives no PromotedObjectFiller", entityName());
    if (e) e->destroy();
    return;
  }
  f->UpdatePromotionalObject(promotionItems[selectedPromotionID]);
  shown_.reset(e);
}

// ------------------------------------------------------------------ registry

DL_REGISTER_TYPE(SpecialOfferController, Component) {
  t.field("product", &SpecialOfferController::product);
  t.field("setPriceFromIAP", &SpecialOfferController::setPriceFromIAP);
  t.field("amountOfCoins", &SpecialOfferController::amountOfCoins);
  t.field("OnPurchaseSuccesful", &SpecialOfferController::OnPurchaseSuccesful);
  t.field("OnPurchaseFailure", &SpecialOfferController::OnPurchaseFailure);
  t.field("coinManager", &SpecialOfferController::coinManager);
  t.method("OnClick", &SpecialOfferController::OnClick);
}

DL_REGISTER_TYPE(PromotionInformationScriptable, Asset) {
  t.field("ID", &PromotionInformationScriptable::ID);
  t.field("icon", &PromotionInformationScriptable::icon);
  t.field("secondaryIcon", &PromotionInformationScriptable::secondaryIcon);
  t.field("title", &PromotionInformationScriptable::title);
  t.field("iapStoreInfo", &PromotionInformationScriptable::iapStoreInfo);
}

// promotionInfo is not registered, as UpdatePromotionalObject sets it at run time.
DL_REGISTER_TYPE(PromotedObjectFiller, Component) {
  t.field("icon", &PromotedObjectFiller::icon);
  t.field("secondaryIcon", &PromotedObjectFiller::secondaryIcon);
  t.field("title", &PromotedObjectFiller::title);
  t.field("setPrice", &PromotedObjectFiller::setPrice);
  t.method("Buy", &PromotedObjectFiller::Buy);
}

DL_REGISTER_TYPE(PromotionController, Component) {
  t.field("promotedObjectPrefab", &PromotionController::promotedObjectPrefab);
  t.field("promotionItems", &PromotionController::promotionItems);
  t.field("selectedPromotionID", &PromotionController::selectedPromotionID);
  t.field("lastPromotion", &PromotionController::lastPromotion);
  t.field("childrenParent", &PromotionController::childrenParent);
  t.field("offlineFallback", &PromotionController::offlineFallback);
}

}  // namespace dl
