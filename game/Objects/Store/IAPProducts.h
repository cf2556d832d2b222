#pragma once
// What the shop sells: a product (`IAPProductSO`) names the store's product id and holds the items it
// grants; each item kind knows how to grant itself (Bits or DNA to a wallet, a booster to its stock, a
// saved flag such as "no ads" for a non-consumable).
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class CoinManager;
class Entity;
class PlayerPrefBoolVariable;
class PowerUpInfoScriptable;
class Sprite;

class AbstractIAPPackSO : public Asset {
 public:
  Sprite* packSprite = nullptr;
  std::string defaultPrice = "$0.99";
  int amount = -1;  // the quantity shown on the tile

  virtual void ApplyBuy() = 0;
  Sprite* PackSprite() const { return packSprite; }
  const std::string& DefaultPrice() const { return defaultPrice; }
  int Amount() const { return amount; }
};

// `amount` of a currency (the Bits wallet, or the DNA wallet).
class IAPCoinPackSO : public AbstractIAPPackSO {
 public:
  CoinManager* coinManager = nullptr;
  void ApplyBuy() override;
};

// One booster into its owned count (the tile shows `amount`).
class IAPBoosterPackSO : public AbstractIAPPackSO {
 public:
  PowerUpInfoScriptable* boosterInfoSO = nullptr;
  void ApplyBuy() override;
};

// A saved flag set for good (a non-consumable's benefit, such as no ads).
class IAPFlagPackSO : public AbstractIAPPackSO {
 public:
  PlayerPrefBoolVariable* flag = nullptr;
  void ApplyBuy() override;
};

class IAPProductSO : public Asset {
 public:
  std::vector<AbstractIAPPackSO*> itemsInProduct;
  TemplateRef singleItemBlockPrefab;    // StoreSingleFolderFiller
  TemplateRef multipleItemBlockPrefab;  // StoreMultipleFolderFiller
  std::string packID;                   // the product id in the purchase service
  bool isPack = false;                  // a bundle (chooses the success toast)

  const std::vector<AbstractIAPPackSO*>& GetProducts() const { return itemsInProduct; }
  bool IsPack() const { return isPack; }
  // Grants every item, in order.
  void ApplyBuy();
  // Builds the tile body under `parent`: the single-item body for fewer than two items, else the
  // multiple one. Returns its entity (nullptr without a template).
  Entity* GetIcon(Entity& parent) const;
  // The sum of the amounts of the items that add to `wallet` (tiles and offers show it).
  int AmountFor(const CoinManager* wallet) const;
};

}  // namespace dl
