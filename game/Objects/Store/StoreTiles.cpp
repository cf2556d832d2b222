/*
 * Builds shop tiles for store products and carries a tap through to its outcome. The spawner
 * instantiates one tile per product and fills it; filling replaces the tile's body, hands the
 * product to the price label and then reads price and title from the store, which is repeated when
 * the store connects or the tile is enabled. A tap only starts the purchase. The result comes back
 * through events on the shared purchase controller, so a tile compares product ids before it
 * reacts, and the restore button uses a flag for the same purpose.
 */
#include "game/Objects/Store/StoreTiles.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/Objects/Store/IAPController.h"
#include "game/Objects/Store/IAPProducts.h"

namespace dl {

// For example, 250 becomes "x250"; the number gets no thousands separators.
std::string amountLabel(int amount) {
  std::string s = std::to_string(amount);
  s.insert(s.begin(), 'x');
  return s;
}

namespace {
// Leaves the image as the template made it when the item or its sprite is absent. The colour is
// reset to opaque white so that a tint from the template doesn't stain the sprite.
void showIcon(Image* image, const AbstractIAPPackSO* item) {
  if (!image || !item || !item->packSprite) return;
  image->shape = ImageShape::Sprite;
  image->sprite = item->packSprite;
  image->color = Color{1, 1, 1, 1};
}
}  // namespace

// ------------------------------------------------------------------ SetPriceFromIAP

void SetPriceFromIAP::onCreate() {
  if (!priceText.get()) priceText.reset(getComponent<Label>());
}

// The check matters because SetPrice destroys this component when it has no product, and a tile
// may hand the product over only later, through SetStoreItemController.
void SetPriceFromIAP::onStart() {
  if (itemInfo) SetPrice();
}

void SetPriceFromIAP::SetStoreItemController(IAPProductSO* product) {
  itemInfo = product;
  SetPrice();
}

// The dashes are reached only by calling this directly, since SetPrice leaves before this point
// when there is no product.
std::string SetPriceFromIAP::GetLocalizedPrice() const { return itemInfo ? IAPController::GetPrice(itemInfo->packID) : "-.--"; }

// The label is checked first, so a component without a label does nothing at all, while one with a
// label but no product logs an error and destroys itself.
void SetPriceFromIAP::SetPrice() {
  Label* l = priceText.get();
  if (!l) return;
  if (!itemInfo) {
    log::error("Item info not set");
    destroy();
    return;
  }
  l->text = GetLocalizedPrice();
}

// Counts frames, not seconds. Starting from 100010, the first 100010 updates bring the counter
// down to 0 and the next one makes it negative, which rereads the price and starts over. The
// counter is also a data field, so the first wait can differ.
void SetPriceFromIAP::update() {
  if (--counter < 0) {
    counter = 100010;
    SetPrice();
  }
}

// ------------------------------------------------------------------ IAPStoreFolderController

void IAPStoreFolderController::onCreate() {
  // The connect subscription lasts from creation to destruction, so a tile that is switched off
  // still picks up prices when the store connects. filled_ keeps a tile that already received its
  // product through Fill from building its body a second time here.
  IAPStoreFolderController* self = this;
  if (IAPController* c = IAPController::instance())
    connectSub_ = c->OnConnect.add([self] { self->refresh(); }, this, 0, lifetime());
  if (itemInformation && !filled_) Fill(itemInformation);
}

// The price and title as the store now knows them.
void IAPStoreFolderController::refresh() {
  // The price label is touched only when the tile has a product, because SetPrice on a label
  // without one would destroy it. The title needs the running service as well, and keeps its
  // present text when the store doesn't know the id.
  if (auto* p = setPriceFromIAP.get(); p && itemInformation) p->SetPrice();
  Label* l = titleText.get();
  IAPController* c = IAPController::instance();
  PurchaseService* s = c ? c->service() : nullptr;
  if (!l || !itemInformation || !s) return;
  if (auto info = s->product(itemInformation->packID)) l->text = info->title;
}

void IAPStoreFolderController::onDestroy() {
  connectSub_.reset();
  purchaseSubs_.clear();
}

// May be called again with another product: the old body is destroyed and a new one built. A null
// product is refused before anything is changed, so the tile keeps what it showed.
void IAPStoreFolderController::Fill(IAPProductSO* product) {
  if (!product) {
    log::error("IAPStoreFolderController on {}: Fill without a product", entityName());
    return;
  }
  // Without an iconParent the tile's own entity is the parent, and then its existing children are
  // the ones cleared. The loop runs over a copy of the list because destroying a child may alter
  // the original.
  Entity* under = iconParent.get() ? iconParent.get() : entityPtr();
  for (Entity* child : std::vector<Entity*>(under->children().begin(), under->children().end())) child->destroy();
  Entity* body = product->GetIcon(*under);
  const auto& items = product->GetProducts();
  // One item or none uses the single layout; two or more use the multiple layout. The body
  // returned by GetIcon must carry the matching filler component, otherwise the error is logged
  // and the rest of the tile is still set up.
  if (body && items.size() < 2) {
    if (auto* f = body->getComponent<StoreSingleFolderFiller>()) {
      if (!items.empty()) {
        showIcon(f->icon.get(), items[0]);
        if (Label* l = f->amountText.get()) l->text = amountLabel(items[0]->Amount());
      }
    } else {
      log::error("{}: the single-item body has no StoreSingleFolderFiller", product->name());
    }
  } else if (body) {
    if (auto* f = body->getComponent<StoreMultipleFolderFiller>()) {
      // Icons and amounts are bounded separately, as the two lists may differ in length. With
      // three items and four icon slots, slots 0 to 2 are filled and slot 3 is switched off below;
      // items beyond the last slot are not shown.
      for (size_t i = 0; i < items.size(); ++i) {
        if (i < f->icons.size()) showIcon(f->icons[i].get(), items[i]);
        if (i < f->amountTexts.size())
          if (Label* l = f->amountTexts[i].get()) l->text = amountLabel(items[i]->Amount());
      }
      // Slots beyond the product's items stay empty.
      for (size_t i = items.size(); i < f->icons.size(); ++i)
        if (Image* im = f->icons[i].get()) im->entity().setActive(false);
      for (size_t i = items.size(); i < f->amountTexts.size(); ++i)
        if (Label* l = f->amountTexts[i].get()) l->entity().setActive(false);
    } else {
      log::error("{}: the multiple-item body has no StoreMultipleFolderFiller", product->name());
    }
  }
  // Set before refresh, which reads itemInformation and would otherwise use the previous product
  // or none.
  itemInformation = product;
  filled_ = true;
  if (auto* p = setPriceFromIAP.get()) p->SetStoreItemController(product);
  refresh();
}

// Purchase results are heard only while the tile is enabled; onDisable drops both subscriptions,
// so enabling again doesn't add them twice. The refresh catches up on prices that changed in the
// meantime.
void IAPStoreFolderController::onEnable() {
  IAPController* c = IAPController::instance();
  if (!c) return;
  IAPStoreFolderController* self = this;
  purchaseSubs_.add(c->OnPurchaseSuccess.add([self](const StoreProduct& p) { self->onSuccess(p); }, this, 1, lifetime()));
  purchaseSubs_.add(c->OnPurchaseFailed.add([self](const Transaction& t) { self->onFailure(t); }, this, 2, lifetime()));
  refresh();
}

void IAPStoreFolderController::onDisable() { purchaseSubs_.clear(); }

void IAPStoreFolderController::OnClick() {
  if (!itemInformation) return;
  IAPController* c = IAPController::instance();
  if (!c) {
    log::warn("IAPStoreFolderController on {}: no purchase controller", entityName());
    return;
  }
  c->BuyItem(itemInformation->packID);
}

// The event reaches every subscribed tile, so the id decides whose purchase it was. Two enabled
// tiles with the same packID would both show the toast and fire their event.
void IAPStoreFolderController::onSuccess(const StoreProduct& p) {
  if (!itemInformation || p.id != itemInformation->packID) return;
  log::info("Handle {}", itemInformation->name());
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance())
    t->ShowGreen(itemInformation->isPack ? "SHOP_TOAST_BOUGHT_PACK" : "SHOP_TOAST_BOUGHT_UNIT");
  OnPurchaseSuccesful.invoke();
}

void IAPStoreFolderController::onFailure(const Transaction& tr) {
  if (!itemInformation || tr.productId != itemInformation->packID) return;
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) t->ShowRed("SHOP_TOAST_PURCHASE_FAILED");
  log::info("Failed of type {}", tr.productId);
  OnPurchaseFailure.invoke();
}

// ------------------------------------------------------------------ IAPProductSpawner

void IAPProductSpawner::onCreate() {
  Entity* under = parent.get() ? parent.get() : entityPtr();
  // A null entry still gets a tile, named "Tile", which Fill leaves unfilled with an error. A
  // template without the controller ends the whole loop, since the following tiles would come from
  // the same template.
  for (IAPProductSO* p : productsToSpawn) {
    Entity* tile = instantiate(folderPrefab, under->position(), 0, under, under->scene());
    auto* c = tile ? tile->getComponent<IAPStoreFolderController>() : nullptr;
    if (!c) {
      log::error("IAPProductSpawner on {}: the tile template gives no IAPStoreFolderController", entityName());
      if (tile) tile->destroy();
      return;
    }
    tile->setName(p ? p->name() : "Tile");
    c->Fill(p);
  }
}

// ------------------------------------------------------------------ RestorePurchasesController

void RestorePurchasesController::onCreate() {
  IAPController* c = IAPController::instance();
  PurchaseService* s = c ? c->service() : nullptr;
  // The button is removed only when a service exists and says it can't restore. With no service
  // yet, it stays.
  if (s && !s->supportsRestore())
    if (Entity* b = buttonObj.get()) b->destroy();
}

void RestorePurchasesController::onEnable() {
  if (IAPController* c = IAPController::instance()) {
    RestorePurchasesController* self = this;
    sub_ = c->OnRestoreDone.add([self](const RestoreResult& r) { self->onRestored(r); }, this, 0, lifetime());
  }
}

void RestorePurchasesController::onDisable() { sub_.reset(); }

void RestorePurchasesController::RestorePurchases() {
  IAPController* c = IAPController::instance();
  if (!c) {
    log::warn("RestorePurchasesController on {}: no purchase controller", entityName());
    return;
  }
  // Set before the call so that a result delivered during the call itself is still recognised as
  // ours.
  asked_ = true;
  c->RestorePurchases();
}

// Restores that this button didn't start produce no toast, and clearing the flag makes one request
// answer with one toast.
void RestorePurchasesController::onRestored(const RestoreResult& r) {
  if (!asked_) return;
  asked_ = false;
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) r.success ? t->ShowGreen("SHOP_TOAST_RESTORED") : t->ShowRed("SHOP_TOAST_RESTORE_FAILED");
}

// ------------------------------------------------------------------ registry

DL_REGISTER_TYPE(SetPriceFromIAP, Component) {
  t.field("priceText", &SetPriceFromIAP::priceText);
  t.field("itemInfo", &SetPriceFromIAP::itemInfo);
  t.field("counter", &SetPriceFromIAP::counter);
  t.method("SetPrice", &SetPriceFromIAP::SetPrice);
  t.method("UpdateText", &SetPriceFromIAP::UpdateText);
}

DL_REGISTER_TYPE(StoreSingleFolderFiller, Component) {
  t.field("icon", &StoreSingleFolderFiller::icon);
  t.field("amountText", &StoreSingleFolderFiller::amountText);
}

DL_REGISTER_TYPE(StoreMultipleFolderFiller, Component) {
  t.field("icons", &StoreMultipleFolderFiller::icons);
  t.field("amountTexts", &StoreMultipleFolderFiller::amountTexts);
}

// The strings are the names under which data refers to the members, so their spelling,
// "OnPurchaseSuccesful" included, must stay in step with existing data. filled_ and the
// subscriptions are runtime state and are not listed.
DL_REGISTER_TYPE(IAPStoreFolderController, Component) {
  t.field("itemInformation", &IAPStoreFolderController::itemInformation);
  t.field("setPriceFromIAP", &IAPStoreFolderController::setPriceFromIAP);
  t.field("iconParent", &IAPStoreFolderController::iconParent);
  t.field("titleText", &IAPStoreFolderController::titleText);
  t.field("OnPurchaseSuccesful", &IAPStoreFolderController::OnPurchaseSuccesful);
  t.field("OnPurchaseFailure", &IAPStoreFolderController::OnPurchaseFailure);
  t.method("OnClick", &IAPStoreFolderController::OnClick);
}

DL_REGISTER_TYPE(IAPProductSpawner, Component) {
  t.field("folderPrefab", &IAPProductSpawner::folderPrefab);
  t.field("parent", &IAPProductSpawner::parent);
  t.field("productsToSpawn", &IAPProductSpawner::productsToSpawn);
}

DL_REGISTER_TYPE(RestorePurchasesController, Component) {
  t.field("buttonObj", &RestorePurchasesController::buttonObj);
  t.method("RestorePurchases", &RestorePurchasesController::RestorePurchases);
}

}  // namespace dl
