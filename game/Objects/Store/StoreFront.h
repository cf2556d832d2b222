#pragma once
// The shop screen around the tiles: pages of product blocks paged with next and previous, the loading
// overlay while the store connects, the waiting overlay while a payment is under way, tabs, the
// most-popular badge and the yes/no modal that confirms spending Bits.
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace dl {

class CoinManager;
class LocalizedFormattedTextFiller;
class PlayerPrefIntVariable;
struct StoreProduct;
struct Transaction;

class StoreFrontController : public Component {
 public:
  Handle<Entity> parentStoreBlocks;   // its children are the page's blocks, in order
  float timeBetweenStoreBlockStep = 0.2f;
  Handle<Entity> storeFrontBlockHolder;  // the page's root

  Routine OpenStoreFront();
  Routine CloseStoreFront();
  void OpenWithoutFanfare();
  void CloseWithoutFanfare();

 private:
  std::vector<Entity*> blocks() const;
};

class StoreFrontSelectionController : public Component {
 public:
  std::vector<Handle<StoreFrontController>> storeFrontControllers;
  Handle<StoreFrontController> currentStoreFrontController;
  int currentlySelected = 0;
  bool isLoading = false;
  Handle<Label> pageText;  // optional: "2 / 3"

  void OnNextButton();
  void OnPrevButton();

 protected:
  void onCreate() override;

 private:
  void go(int step);
  Routine change(int next);
  void showPageNumber();
};

class StoreLoadingController : public Component {
 public:
  Handle<FadeGroup> group;             // the overlay
  Handle<FadeGroup> storeCanvasGroup;  // the shop's content
  float timer = 2;
  bool isConnecting = true;
  bool done = false;

  void ShowLoading();
  void HideLoading();
  void StartLoader() { ShowLoading(); }
  void EndLoader() { HideLoading(); }
  void DoneConnecting() { isConnecting = false; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDestroy() override;
  void update() override;

 private:
  Subscription sub_;
};

class StoreWaitingForPurchaseController : public Component {
 public:
  Handle<FadeGroup> group;

  void ShowAwaiting();
  void HideAwaiting(const Transaction& t);
  void HideAwaitingProduct(const StoreProduct& p);
  bool showing() const;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void hide();
  SubscriptionBag subs_;
};

class BuyModalHandler : public Component {
 public:
  Handle<LocalizedFormattedTextFiller> title;
  Handle<LocalizedFormattedTextFiller> subtitle;
  Handle<LocalizedFormattedTextFiller> currentCoins;
  Handle<Entity> icon;  // parent of the shown item's display
  CoinManager* coinManager = nullptr;
  Handle<FadeGroup> group;
  bool anwser = false;
  bool hasAnwsered = false;

  bool Anwser() const { return anwser; }
  // Ends when the player has answered; `display` (a template, may be empty) is shown under `icon`.
  Routine ShowModal(std::string skinName, int cost, TemplateRef display);
  void Yes();
  void No();
  void Hide();
  bool isOpen() const { return open_; }

 protected:
  void onCreate() override;

 private:
  bool open_ = false;
};

class TabButtonRenderer : public Component {
 public:
  Handle<Image> selectedbuttonBackground;
  Handle<Image> deselectedButtonBackground;
  void SetEnabled(bool isEnabled);
};

class TabsController : public Component {
 public:
  std::vector<Handle<Entity>> tabs;
  std::vector<Handle<Entity>> backgrounds;
  std::vector<Handle<TabButtonRenderer>> tabRenderers;
  int current = -1;

  void SwitchTo(int index);

 protected:
  void onStart() override { SwitchTo(0); }
};

class MostPopularController : public Component {
 public:
  int ID = -1;
  PlayerPrefIntVariable* mostPopularSelected = nullptr;
  Handle<Entity> mostPopInstance;  // the badge

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  void refresh();
};

}  // namespace dl
