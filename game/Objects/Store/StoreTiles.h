#pragma once
// The shop's product tiles: a price label that shows the store's localized price, tiles that build
// their body from the product's items, start the purchase and toast its outcome, a spawner that fills
// a row with tiles, and the restore button.
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace dl {

class IAPController;
class IAPProductSO;
struct RestoreResult;
struct StoreProduct;
struct Transaction;

class SetPriceFromIAP : public Component {
 public:
  Handle<Label> priceText;  // default: the Label on the same entity
  IAPProductSO* itemInfo = nullptr;
  int counter = 100010;

  IAPProductSO* SetStoreItemController() const { return itemInfo; }
  void SetStoreItemController(IAPProductSO* product);
  void SetPrice();
  void UpdateText() { SetPrice(); }
  std::string GetLocalizedPrice() const;

 protected:
  void onCreate() override;
  void onStart() override;
  void update() override;
};

class StoreSingleFolderFiller : public Component {
 public:
  Handle<Image> icon;
  Handle<Label> amountText;
};

class StoreMultipleFolderFiller : public Component {
 public:
  std::vector<Handle<Image>> icons;
  std::vector<Handle<Label>> amountTexts;
};

class IAPStoreFolderController : public Component {
 public:
  IAPProductSO* itemInformation = nullptr;  // filled at creation when set in the scene data
  Handle<SetPriceFromIAP> setPriceFromIAP;
  Handle<Entity> iconParent;
  Handle<Label> titleText;  // optional: the store's title of the product
  BoundEvent<> OnPurchaseSuccesful;
  BoundEvent<> OnPurchaseFailure;

  void Fill(IAPProductSO* product);
  void OnClick();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void onSuccess(const StoreProduct& p);
  void onFailure(const Transaction& t);
  void refresh();
  bool filled_ = false;
  Subscription connectSub_;
  SubscriptionBag purchaseSubs_;
};

class IAPProductSpawner : public Component {
 public:
  TemplateRef folderPrefab;  // a tile (IAPStoreFolderController)
  Handle<Entity> parent;     // default: this entity
  std::vector<IAPProductSO*> productsToSpawn;

 protected:
  void onCreate() override;
};

class RestorePurchasesController : public Component {
 public:
  Handle<Entity> buttonObj;  // the restore button (hidden where the store cannot restore)

  void RestorePurchases();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void onRestored(const RestoreResult& r);
  bool asked_ = false;
  Subscription sub_;
};

// Formats "x" followed by the amount, as tiles show item quantities.
std::string amountLabel(int amount);

}  // namespace dl
