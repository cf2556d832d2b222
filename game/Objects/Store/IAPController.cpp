#include "game/Objects/Store/IAPController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Services/Analytics.h"
#include "game/Objects/Store/IAPProducts.h"

namespace dl {

namespace {
// Each engine's controller. Kept here rather than in an engine system slot: a weak handle per engine
// that is simply empty once the controller (or its engine) is gone.
std::vector<std::pair<const Engine*, Handle<IAPController>>>& instances() {
  static std::vector<std::pair<const Engine*, Handle<IAPController>>> v;
  return v;
}

Handle<IAPController>* slotOf(const Engine& e) {
  auto& v = instances();
  std::erase_if(v, [](auto& p) { return !p.second.get(); });
  for (auto& p : v)
    if (p.first == &e) return &p.second;
  return nullptr;
}

void toast(bool green, const char* key) {
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) green ? t->ShowGreen(key) : t->ShowRed(key);
}

std::string ledgerKey(const Transaction& t) {
  return std::string(IAPController::kLedgerPrefix) + (t.originalTransactionId.empty() ? t.transactionId : t.originalTransactionId);
}
}  // namespace

// ------------------------------------------------------------------ TransactionObserver

void TransactionObserver::OnTransactionUpdated(const Transaction& t) {
  switch (t.state) {
    case TransactionState::Purchased:
    case TransactionState::Restored: OnTransactionSuccesfull.invoke(t); break;
    case TransactionState::Failed: OnTransactionFailed.invoke(t); break;
    case TransactionState::Pending: OnTransactionPending.invoke(t); break;
    case TransactionState::Unspecified: break;
  }
}

void TransactionObserver::OnRestoreCompleted(const RestoreResult& r) { OnTransactionRestored.invoke(r); }

// ------------------------------------------------------------------ IAPController

IAPController* IAPController::instance() {
  Engine* e = Engine::currentOrNull();
  Handle<IAPController>* h = e ? slotOf(*e) : nullptr;
  return h ? h->get() : nullptr;
}

PurchaseService* IAPController::service() const {
  auto* m = engine().module<ServicesModule>();
  return m ? &m->purchases() : nullptr;
}

bool IAPController::IsConnected() const {
  PurchaseService* s = service();
  return s && s->isConnected();
}

void IAPController::onCreate() {
  // A second controller (the menu's, when the start-up's is alive) goes before it connects or
  // subscribes to anything: the first one keeps the store's observer.
  if (Handle<IAPController>* one = slotOf(engine()); one && one->get() && one->get() != this) {
    entity().destroy();
    return;
  }
  instances().emplace_back(&engine(), Handle<IAPController>(this));
  isInstance_ = true;
  engine().keepAcrossLoads(entity());
  PurchaseService* s = service();
  if (!s) {
    log::warn("IAPController: no purchase service in this run; the shop cannot sell");
    return;
  }
  // The local store takes its products from the content (a real one has them from its console).
  if (s->productCount() == 0 && !catalogueFile.empty())
    s->loadCatalogueFile(engine().system<SceneLoader>().contentRoot() / catalogueFile);
  Connect();
}

void IAPController::Connect() {
  PurchaseService* s = service();
  if (!s) return;
  s->setLanguage(localization(engine()).currentLanguage());
  if (s->isConnected()) return;
  Handle<IAPController> self(this);
  s->connect([self](bool ok) {
    if (IAPController* c = self.get()) c->OnConneted(ok);
  });
}

void IAPController::onEnable() {
  if (!isInstance_) return;
  IAPController* self = this;
  observerSubs_.add(observer.OnTransactionSuccesfull.add([self](const Transaction& t) { self->PurchaseCompletedHandler(t); }, this, 1, lifetime()));
  observerSubs_.add(observer.OnTransactionFailed.add([self](const Transaction& t) { self->PurchaseFailedHandler(t); }, this, 2, lifetime()));
  observerSubs_.add(observer.OnTransactionPending.add([self](const Transaction& t) { self->PurchasePendingHandler(t); }, this, 3, lifetime()));
  observerSubs_.add(observer.OnTransactionRestored.add([self](const RestoreResult& r) { self->RestoreCompletedHandler(r); }, this, 4, lifetime()));
}

void IAPController::onDisable() { observerSubs_.clear(); }

void IAPController::onDestroy() {
  observerSubs_.clear();
  if (!isInstance_) return;
  if (PurchaseService* s = service(); s && s->observer() == &observer) s->setObserver(nullptr);
}

void IAPController::OnConneted(bool connected) {
  PurchaseService* s = service();
  if (connected && s) {
    log::info("Succesfully connected to google play");
    // Setting the observer makes the store hand over what it holds unfinished.
    s->setObserver(&observer);
    observerSet_ = true;
  } else {
    log::warn("IAPController: the purchase service did not connect; prices show \"-.--\" until it does");
  }
  OnConnect.invoke();
}

std::string IAPController::GetPrice(const std::string& productName) {
  IAPController* c = instance();
  PurchaseService* s = c ? c->service() : nullptr;
  if (!s) return "-.--";
  s->setLanguage(localization(c->engine()).currentLanguage());
  auto p = s->product(productName);
  return p ? p->localizedPrice : "-.--";
}

IAPProductSO* IAPController::FindProduct(const std::string& packID) const {
  for (IAPProductSO* p : items)
    if (p && p->packID == packID) return p;
  return nullptr;
}

void IAPController::BuyItem(std::string productName) {
  PurchaseService* s = service();
  if (!s || !s->isConnected()) {
    log::warn("IAPController: BuyItem {} while the purchase service is not connected; connecting again", productName);
    toast(false, "SHOP_TOAST_NOT_CONNECTED");
    Connect();
    return;
  }
  auto p = s->product(productName);
  if (!p) {
    log::info("Could not find product");
    return;
  }
  log::info("IAP - BuyItem {}", p->title);
  // The screen is blocked only for a payment the store took (its sheet is open).
  if (!s->addPayment(productName)) {
    log::warn("IAPController: the store did not start a payment for {}", productName);
    return;
  }
  started_.insert(productName);
  OnBlockScreen.invoke();
}

void IAPController::RestorePurchases() {
  PurchaseService* s = service();
  if (!s || !s->supportsRestore()) {
    log::info("RestorePurchases FAIL. Not supported on this platform. Current = {}", s ? "sandbox" : "none");
    return;
  }
  if (!s->isConnected()) {
    toast(false, "SHOP_TOAST_NOT_CONNECTED");
    Connect();
    return;
  }
  log::info("RestorePurchases started ...");
  s->restoreCompletedTransactions();
}

bool IAPController::WasGranted(const Transaction& t) const { return prefs(engine()).getInt(ledgerKey(t), 0) != 0; }

void IAPController::PurchaseCompletedHandler(const Transaction& t) {
  log::info("Product purchased: {}", t.productId);
  PurchaseService* s = service();
  if (!s) return;
  if (WasGranted(t)) {
    // Handed over again (a quit before the store heard "finished", or a restore of something this save
    // already has): finished without a second grant.
    log::info("IAPController: transaction {} of {} was granted before; finishing it without granting again",
              t.transactionId, t.productId);
    s->finishTransaction(t.transactionId);
    return;
  }
  IAPProductSO* product = FindProduct(t.productId);
  if (!product) {
    // Paid for but unknown to this game: nothing can be granted, and finishing would lose the payment.
    // Left open for a build that knows it; the shop hears a failure.
    log::error("IAPController: purchased product {} (transaction {}) is not in the game's catalogue; nothing granted, "
               "the transaction stays open", t.productId, t.transactionId);
    toast(false, "SHOP_TOAST_PURCHASE_FAILED");
    OnPurchaseFailed.invoke(t);
    return;
  }
  auto info = s->product(t.productId);
  StoreProduct bought = info ? *info : StoreProduct{t.productId, product->name(), "-.--", "USD", true};
  if (!HandlePurchaseDone(t, *product)) return;
  s->finishTransaction(t.transactionId);
  // A purchase this run did not start (paid before a quit, or approved later): the player hears of it.
  if (auto it = started_.find(t.productId); it != started_.end()) started_.erase(it);
  else if (t.state == TransactionState::Purchased) ++deliveredUnseen_;
  if (AnalyticsService* a = analyticsOf(*this)) a->businessEvent(bought.currencyCode, 1, bought.title, bought.id, "Cart Type");
  OnPurchaseSuccess.invoke(bought);
}

// The grant and its ledger entry are one save: either both reach the saved game or neither does.
bool IAPController::HandlePurchaseDone(const Transaction& t, IAPProductSO& product) {
  PrefsAccess& p = prefs(engine());
  {
    PrefsBatch batch(p);
    product.ApplyBuy();
    p.setInt(ledgerKey(t), 1);
  }
  log::info("IAPController: granted {} for transaction {}", product.name(), t.transactionId);
  return true;
}

void IAPController::PurchaseFailedHandler(const Transaction& t) {
  log::info("The purchase of product {} has Failed", t.productId);
  if (auto it = started_.find(t.productId); it != started_.end()) started_.erase(it);
  if (PurchaseService* s = service()) s->finishTransaction(t.transactionId);
  OnPurchaseFailed.invoke(t);
}

void IAPController::update() {
  if (deliveredUnseen_ == 0) return;
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) {
    deliveredUnseen_ = 0;
    t->ShowGreen("SHOP_TOAST_PURCHASE_DELIVERED");
  }
}

void IAPController::PurchasePendingHandler(const Transaction& t) {
  log::info("IAPController: the purchase of {} is pending (transaction {}); nothing granted yet", t.productId, t.transactionId);
}

void IAPController::RestoreCompletedHandler(const RestoreResult& r) {
  if (r.success) log::info("All purchases have been restored successfully.");
  else log::warn("IAPController: restoring purchases failed: {}", r.error);
  OnRestoreDone.invoke(r);
}

DL_REGISTER_TYPE(IAPController, Component) {
  t.field("items", &IAPController::items);
  t.field("coinManager", &IAPController::coinManager);
  t.field("catalogueFile", &IAPController::catalogueFile);
  t.method("BuyItem", &IAPController::BuyItem);
  t.method("RestorePurchases", &IAPController::RestorePurchases);
  t.method("Connect", &IAPController::Connect);
}

}  // namespace dl
