#pragma once
// Boosters for Bits: a product gives one of each booster it lists (a booster listed three times gives
// three); BuyBitsController buys it at once, BuyBoosterController after a yes/no question (one question
// at a time on the screen, the balance checked again and taken in one step at yes). A negative price
// (from the design or the configuration) is refused: such a product is not sold. The rows of the shop
// show each booster's stock and play a little tween whenever it changes.
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class AcceptPopUpController;
class CoinManager;
class FadeGroup;
class Image;
class Label;
class LocalizedFormattedTextFiller;
class PlayerPrefIntVariable;
class PowerUpInfoScriptable;
class RectTransform;

class BoosterProduct : public Asset {
 public:
  std::vector<PowerUpInfoScriptable*> boosterSOs;  // one of each is given
  int price = 0;                                    // Bits
  int id = 0;                                       // matches the configuration entry
  std::string boosterProductLocalizationTag;

  std::string BoosterProductNameTranslated() const;
  void ApplyBuy();
  void FillFromRemoteConfig(int newPrice);
  bool Sellable() const { return price >= 0 && !boosterSOs.empty(); }
};

// Buys its product for Bits at once (no question); too few Bits: nothing happens.
class BuyBitsController : public Component {
 public:
  std::string itemID;  // analytics item id
  PlayerPrefIntVariable* mostPopular = nullptr;
  BoosterProduct* boosterProduct = nullptr;
  CoinManager* coinManager = nullptr;
  Handle<LocalizedFormattedTextFiller> boosterPrice;
  Handle<Entity> mostPopularTitle;  // presentation only
  BoundEvent<> OnBought;      // after a purchase (its sound)
  BoundEvent<> OnNotBought;   // too few Bits (a sound; no message)

  // True when it bought.
  bool Buy();
  void BuyBound() { Buy(); }

 protected:
  void onStart() override;
};

class BuyBoosterController : public Component {
 public:
  int index = 0;
  std::string itemID;
  PlayerPrefIntVariable* mostPopular = nullptr;  // the index of the entry that wears the badge
  BoosterProduct* boosterProduct = nullptr;
  CoinManager* coinManager = nullptr;
  Handle<LocalizedFormattedTextFiller> boosterPrice;
  Handle<Entity> mostPopularTitle;
  Handle<FadeGroup> buyModal;  // the purchase panel's group, shown while the question is open
  TemplateRef acceptPopUpPrefab;
  Handle<Entity> acceptPopUpParent;
  int price = 0;
  BoundEvent<> OnBought;  // after a purchase (its sound)

  void Buy();
  bool isAsking() const { return asking_; }

 protected:
  void onStart() override;

 private:
  Routine purchase();
  void showModal(bool on);
  Handle<AcceptPopUpController> popUp_;
  bool asking_ = false;
};

// A row of the inventory: its booster's icon and stock, dimmed when there is none.
class BoosterInventoryItemFiller : public Component {
 public:
  Handle<Label> amountOwned;
  Handle<Image> icon;
  Handle<FadeGroup> group;
  float emptyTransparentAmount = 0.5f;
  PowerUpInfoScriptable* powerUpInfoScriptable = nullptr;

  void Refresh();

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

// Hops and swells once whenever its booster's stock changes.
class BoosterPurchasedTween : public Component {
 public:
  PowerUpInfoScriptable* boosterInformation = nullptr;
  float upOffsetAmount = 5;
  float scaleOffsetAmount = 2;
  float tweenDuration = 0.5f;
  int played = 0;  // run-time: how often it played

  void GainedBooster();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  Handle<RectTransform> trans_;
  float baseY_ = 0;
  Subscription sub_;
};

}  // namespace dl
