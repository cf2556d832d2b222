#pragma once
// The purchase controller: one per game, kept across scene loads. It connects to the purchase service,
// starts payments, hears transaction updates through its observer, grants what was bought (once per
// transaction: a saved ledger of granted transactions, written in the same save as the grant), then
// finishes the transaction with the store, reports the sale to analytics and tells the shop screens.
// A transaction is finished only after its grant is saved, so a quit in between hands it over again at
// the next start, and the ledger keeps that from granting twice.
#include <set>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/services/PurchaseService.h"

namespace dl {

class CoinManager;
class IAPProductSO;

// Hands the store's transaction updates to the controller: purchased and restored ones as successes,
// failed ones as failures; pending ones stay open until a later update. It never finishes a
// transaction itself: whoever grants finishes.
class TransactionObserver : public ITransactionObserver {
 public:
  CallbackList<const RestoreResult&> OnTransactionRestored;
  CallbackList<const Transaction&> OnTransactionSuccesfull;
  CallbackList<const Transaction&> OnTransactionFailed;
  CallbackList<const Transaction&> OnTransactionPending;

  void OnTransactionUpdated(const Transaction& t) override;
  void OnRestoreCompleted(const RestoreResult& r) override;
};

class IAPController : public Component {
 public:
  CallbackList<const Transaction&> OnPurchaseFailed;
  CallbackList<const StoreProduct&> OnPurchaseSuccess;
  CallbackList<> OnBlockScreen;
  CallbackList<> OnConnect;  // the connection attempt answered (connected or not)
  CallbackList<const RestoreResult&> OnRestoreDone;
  std::vector<IAPProductSO*> items;  // the catalogue used to grant purchases
  CoinManager* coinManager = nullptr;
  std::string catalogueFile = "catalogue.json";  // handed to the sandbox store when it has no products
  TransactionObserver observer;

  static constexpr const char* kLedgerPrefix = "IAP.Granted.";

  // This game's controller (the current engine's), or nullptr.
  static IAPController* instance();
  bool IsConnected() const;
  // The service's localized price of the product, or "-.--" when the service does not know it.
  static std::string GetPrice(const std::string& productName);
  void BuyItem(std::string productName);
  void RestorePurchases();
  // The catalogue product with this store id, or nullptr.
  IAPProductSO* FindProduct(const std::string& packID) const;
  // Whether the transaction (or the purchase it restores) was granted already, in this save.
  bool WasGranted(const Transaction& t) const;
  // The store this controller talks to (nullptr without a services module).
  PurchaseService* service() const;
  // Asks the store to connect when it is not (answers OnConnect).
  void Connect();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  void OnConneted(bool connected);
  void PurchaseCompletedHandler(const Transaction& t);
  void PurchaseFailedHandler(const Transaction& t);
  void PurchasePendingHandler(const Transaction& t);
  void RestoreCompletedHandler(const RestoreResult& r);
  bool HandlePurchaseDone(const Transaction& t, IAPProductSO& product);

  bool isInstance_ = false;
  std::multiset<std::string> started_;  // products of the payments this run started, until they end
  int deliveredUnseen_ = 0;             // purchases from an earlier run granted before a toast could show
  bool observerSet_ = false;
  SubscriptionBag observerSubs_;
};

}  // namespace dl
