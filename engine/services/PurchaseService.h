#pragma once
// The in-app purchase client and, behind it, a local store that behaves like a real one: it connects
// after a delay, knows the products of its catalogue (with prices per language), opens a purchase
// sheet for every payment (the game draws it; the player confirms or cancels), answers on later frames
// with purchased, failed, or pending and later resolved, keeps every unfinished transaction in SQLite
// (store.db in the data folder) and hands them to the observer again when one is set at the next
// start, and restores the non-consumables the account owns. Tests and the debug panel script what the
// store answers next. Main thread only: answers arrive in update(), called once a frame.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace dl {

struct PurchaseSettings {
  double connectDelaySeconds = 1.0;   // from connect() to its answer
  double answerDelaySeconds = 0.6;    // from a confirmed sheet to the store's answer
  double pendingDelaySeconds = 2.5;   // how long a pending (deferred) payment waits before it resolves
  double restoreDelaySeconds = 0.8;
};

struct ProductInfo {
  std::string id;
  std::string title;
  std::string description;
  bool consumable = true;
  double price = 0;                              // in the default currency, for the analytics event
  std::map<std::string, std::string> prices;     // language -> localized price text ("en" -> "$0.99")
  std::map<std::string, std::string> currencies; // language -> currency code ("en" -> "USD")
};

// What a product lookup answers: the product in the store's current language.
struct StoreProduct {
  std::string id;
  std::string title;
  std::string localizedPrice;
  std::string currencyCode;
  bool consumable = true;
};

enum class TransactionState : int { Unspecified = 0, Purchased = 1, Restored = 2, Failed = 3, Pending = 4 };
const char* transactionStateName(TransactionState s);

struct Transaction {
  std::string transactionId;
  std::string originalTransactionId;  // a restored transaction: the purchase it restores; else = transactionId
  std::string productId;
  TransactionState state = TransactionState::Unspecified;
  int64_t timestamp = 0;              // milliseconds since the epoch
  std::string error;                  // failed: "cancelled", "declined", "not connected", ...
};

struct RestoreResult {
  bool success = false;
  int restored = 0;
  std::string error;
};

class ITransactionObserver {
 public:
  virtual ~ITransactionObserver() = default;
  virtual void OnTransactionUpdated(const Transaction& t) = 0;
  virtual void OnRestoreCompleted(const RestoreResult& r) = 0;
};

// What the store does with the next confirmed payment.
enum class PurchaseOutcome : int { Purchased = 0, Failed = 1, Cancelled = 2, PendingThenPurchased = 3, PendingThenFailed = 4 };
const char* purchaseOutcomeName(PurchaseOutcome o);

class PurchaseService {
 public:
  PurchaseService(PurchaseSettings settings, std::filesystem::path dataDir);
  ~PurchaseService();
  PurchaseService(const PurchaseService&) = delete;
  PurchaseService& operator=(const PurchaseService&) = delete;

  // --- the store's setup (the developer console of a real store)
  // Reads the catalogue ({"products": [...]}, see content/catalogue.json); a document that does not read
  // is logged and leaves the store without products. Returns the number of products read.
  int loadCatalogue(const std::string& jsonText, const std::string& sourceName);
  bool loadCatalogueFile(const std::filesystem::path& file);
  void setLanguage(std::string language) { language_ = std::move(language); }
  size_t productCount() const { return products_.size(); }
  PurchaseSettings& settings() { return settings_; }

  // --- the client
  // Answers `done(connected)` after the connect delay; a connect while one is under way waits for it.
  void connect(std::function<void(bool)> done = {});
  bool isConnected() const { return connected_; }
  bool isConnecting() const { return connecting_; }
  // The observer hears every transaction update. Setting one hands it, on the next update, every
  // transaction the store holds unfinished (from this run or an earlier one).
  void setObserver(ITransactionObserver* o);
  ITransactionObserver* observer() const { return observer_; }
  // The product in the current language, or nothing when the store does not know it (or is not connected).
  std::optional<StoreProduct> product(const std::string& productId) const;
  // Starts a payment: the purchase sheet opens (one at a time). False, with nothing opened, when the
  // store is not connected, does not know the product, a sheet is already open or an owned
  // non-consumable is bought again (that one answers a failed transaction "already owned").
  bool addPayment(const std::string& productId);
  // The observer is done with the transaction: the store forgets it. Unknown ids are ignored.
  void finishTransaction(const std::string& transactionId);
  // Answers a restored transaction per owned non-consumable, then OnRestoreCompleted.
  void restoreCompletedTransactions();
  bool supportsRestore() const { return true; }

  // --- the purchase sheet (drawn by the game over its screens)
  struct Sheet {
    std::string productId;
    std::string title;
    std::string price;
  };
  const Sheet* sheet() const { return sheet_ ? &*sheet_ : nullptr; }
  void confirmSheet();
  void cancelSheet();

  // --- scripting (tests, the debug panel)
  // Outcomes for the next confirmed payments, in order; once used up, `defaultOutcome` applies.
  void scriptOutcome(PurchaseOutcome o) { scripted_.push_back(o); }
  void clearScript() { scripted_.clear(); }
  size_t scriptedLeft() const { return scripted_.size(); }
  PurchaseOutcome defaultOutcome = PurchaseOutcome::Purchased;
  // The sheet answers itself after `autoAnswerSeconds` (confirm or cancel), for runs without a player.
  std::optional<bool> autoAnswer;
  double autoAnswerSeconds = 0.5;
  // The next connection attempts fail (the client stays disconnected; connect again to retry).
  int failNextConnects = 0;

  // --- inspection
  std::vector<Transaction> unfinished() const;
  std::vector<std::string> ownedProducts() const;
  // Every payment the account was charged for (transaction id, product), oldest first.
  std::vector<std::pair<std::string, std::string>> history() const;
  int purchasesCompleted() const { return completed_; }
  bool persistent() const { return persistent_; }

  // Delivers what is due by now; `realSeconds` is the frame's unscaled time step.
  void update(double realSeconds);

 private:
  struct Due {
    double at = 0;
    std::function<void()> fn;
  };
  void after(double delay, std::function<void()> fn);
  void deliver(const Transaction& t);
  void deliverLater(double delay, std::string transactionId);
  void store(const Transaction& t);
  void charge(const Transaction& t);
  void forget(const std::string& transactionId);
  void own(const std::string& productId, const std::string& transactionId);
  std::string newTransactionId();
  std::string priceIn(const ProductInfo& p) const;
  std::string currencyIn(const ProductInfo& p) const;
  void open();
  void resolve(std::string transactionId, bool purchased, std::string error);

  PurchaseSettings settings_;
  std::filesystem::path dataDir_;
  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  std::map<std::string, ProductInfo> products_;
  std::string language_ = "en";
  bool connected_ = false;
  bool connecting_ = false;
  std::vector<std::function<void(bool)>> connectWaiters_;
  ITransactionObserver* observer_ = nullptr;
  std::optional<Sheet> sheet_;
  double sheetOpenedAt_ = 0;
  std::deque<PurchaseOutcome> scripted_;
  double now_ = 0;
  std::vector<Due> due_;
  std::map<std::string, Transaction> open_;  // unfinished, by transaction id (mirrors the database)
  int64_t seq_ = 0;
  int completed_ = 0;
  uint64_t observerEpoch_ = 0;
};

}  // namespace dl
