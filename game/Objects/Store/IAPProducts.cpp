/*
 * Grants what a shop product holds and works out what its tile shows. IAPProductSO::ApplyBuy
 * passes the call to each item, and the item changes its own target: a wallet, a booster count or
 * a saved flag. An item with no target logs an error and leaves the rest of the product to be
 * granted. Nothing here remembers earlier grants, so the caller must keep one purchase from being
 * applied twice.
 */
#include "game/Objects/Store/IAPProducts.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Progression/Currency/CoinManager.h"

namespace dl {

void IAPCoinPackSO::ApplyBuy() {
  if (!coinManager) {
    log::error("{}: no wallet to add {} to", name(), amount);
    return;
  }
  coinManager->AddCoins(amount);
}

void IAPBoosterPackSO::ApplyBuy() {
  if (!boosterInfoSO) {
    log::error("{}: no booster to add to", name());
    return;
  }
  boosterInfoSO->AddAmount(1);
}

void IAPFlagPackSO::ApplyBuy() {
  if (!flag) {
    log::error("{}: no saved flag to set", name());
    return;
  }
  flag->SetValue(true);
}

void IAPProductSO::ApplyBuy() {
  for (AbstractIAPPackSO* item : itemsInProduct)
    if (item) item->ApplyBuy();
}

// Counts coin packs tied to exactly this wallet, compared by pointer: packs of 500 and 200 for it
// plus one of 50 for another wallet give 700, and a product without a match gives 0.
int IAPProductSO::AmountFor(const CoinManager* wallet) const {
  int sum = 0;
  for (AbstractIAPPackSO* item : itemsInProduct)
    if (auto* coins = dynamic_cast<IAPCoinPackSO*>(item); coins && coins->coinManager == wallet) sum += coins->amount;
  return sum;
}

Entity* IAPProductSO::GetIcon(Entity& parent) const {
  // The size counts null entries too, and an empty product takes the single-item body.
  const TemplateRef& t = itemsInProduct.size() < 2 ? singleItemBlockPrefab : multipleItemBlockPrefab;
  if (!t.valid()) {
    log::error("{}: no tile body template for {} item(s)", name(), itemsInProduct.size());
    return nullptr;
  }
  return instantiate(t, parent.position(), 0, &parent, parent.scene());
}

DL_REGISTER_ABSTRACT(AbstractIAPPackSO, Asset) {
  t.field("packSprite", &AbstractIAPPackSO::packSprite);
  t.field("defaultPrice", &AbstractIAPPackSO::defaultPrice);
  t.field("amount", &AbstractIAPPackSO::amount);
}

DL_REGISTER_TYPE(IAPCoinPackSO, AbstractIAPPackSO) { t.field("coinManager", &IAPCoinPackSO::coinManager); }
DL_REGISTER_TYPE(IAPBoosterPackSO, AbstractIAPPackSO) { t.field("boosterInfoSO", &IAPBoosterPackSO::boosterInfoSO); }
DL_REGISTER_TYPE(IAPFlagPackSO, AbstractIAPPackSO) { t.field("flag", &IAPFlagPackSO::flag); }

DL_REGISTER_TYPE(IAPProductSO, Asset) {
  t.field("itemsInProduct", &IAPProductSO::itemsInProduct);
  t.field("singleItemBlockPrefab", &IAPProductSO::singleItemBlockPrefab);
  t.field("multipleItemBlockPrefab", &IAPProductSO::multipleItemBlockPrefab);
  t.field("packID", &IAPProductSO::packID);
  t.field("isPack", &IAPProductSO::isPack);
  t.method("ApplyBuy", &IAPProductSO::ApplyBuy);
}

}  // namespace dl
