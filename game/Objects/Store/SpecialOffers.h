#pragma once
// Featured offers beside the regular shop: a fixed special offer bought with one button, and a
// promotion chosen by the remote configuration's "PromotionID" (remembered, so a start with only the
// cached or offline configuration shows the same one).
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace dl {

class CoinManager;
class IAPProductSO;
class LocalizedFormattedTextFiller;
class PlayerPrefIntVariable;
class SetPriceFromIAP;
class Sprite;
struct ConfigResponse;
struct StoreProduct;
struct Transaction;

class SpecialOfferController : public Component {
 public:
  IAPProductSO* product = nullptr;
  Handle<SetPriceFromIAP> setPriceFromIAP;
  Handle<LocalizedFormattedTextFiller> amountOfCoins;
  BoundEvent<> OnPurchaseSuccesful;
  BoundEvent<> OnPurchaseFailure;
  CoinManager* coinManager = nullptr;  // the wallet whose coin items are shown (DNA packs are coin items too)

  void OnClick();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  Subscription connectSub_;
  SubscriptionBag subs_;
};

class PromotionInformationScriptable : public Asset {
 public:
  int ID = 0;
  Sprite* icon = nullptr;
  Sprite* secondaryIcon = nullptr;  // may be absent
  std::string title;
  IAPProductSO* iapStoreInfo = nullptr;
};

class PromotedObjectFiller : public Component {
 public:
  Handle<Image> icon;
  Handle<Image> secondaryIcon;
  Handle<Label> title;
  Handle<SetPriceFromIAP> setPrice;
  PromotionInformationScriptable* promotionInfo = nullptr;

  void UpdatePromotionalObject(PromotionInformationScriptable* info);
  void Buy();
};

class PromotionController : public Component {
 public:
  TemplateRef promotedObjectPrefab;  // PromotedObjectFiller
  std::vector<PromotionInformationScriptable*> promotionItems;
  int selectedPromotionID = -1;
  PlayerPrefIntVariable* lastPromotion = nullptr;
  Handle<Entity> childrenParent;  // default: this entity
  // Without a successful fetch, show the remembered promotion, else the offline copy's "PromotionID".
  bool offlineFallback = true;

  // The display made at the last completion (nullptr when none is shown).
  Entity* shown() const { return shown_.get(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void onFetched(const ConfigResponse& r);
  void rebuild();
  Subscription sub_;
  Handle<Entity> shown_;
};

}  // namespace dl
