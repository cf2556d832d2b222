/*
 * Plays an app store on a clock that moves only in update(). A payment goes from addPayment()
 * through the open sheet to confirmSheet() or cancelSheet(), which record a transaction both in
 * open_ and in the database and queue its delivery to the observer. The transaction stays recorded
 * until finishTransaction(), so setObserver() can hand over whatever is left, even after a
 * restart. Queued callbacks carry a transaction's id and look it up again when they run, because
 * it may have changed or gone by then. Payments and product lookups need a loaded catalogue and a
 * successful connect().
 */
#include "engine/services/PurchaseService.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace dl {

namespace {

constexpr const char* kFileName = "store.db";

// Wall-clock time, used for stored timestamps and ids. Delays run on now_ instead, which starts at
// 0 in each run and advances by frame time.
int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// SQLite allocates the error text, so it has to be released with sqlite3_free() once logged.
bool exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::error("Store: \"{}\" failed: {}", sql, err ? err : "?");
  sqlite3_free(err);
  return false;
}

// A transaction's planned end, kept with a pending one so that a restart resolves it the same way.
enum Resolution : int { kNone = 0, kResolvePurchased = 1, kResolveFailed = 2 };

}  // namespace

// The "?" answers for a number that matches no enumerator; open() casts the stored integer
// straight to the enum.
const char* transactionStateName(TransactionState s) {
  switch (s) {
    case TransactionState::Unspecified: return "unspecified";
    case TransactionState::Purchased: return "purchased";
    case TransactionState::Restored: return "restored";
    case TransactionState::Failed: return "failed";
    case TransactionState::Pending: return "pending";
  }
  return "?";
}

const char* purchaseOutcomeName(PurchaseOutcome o) {
  switch (o) {
    case PurchaseOutcome::Purchased: return "purchased";
    case PurchaseOutcome::Failed: return "failed";
    case PurchaseOutcome::Cancelled: return "cancelled";
    case PurchaseOutcome::PendingThenPurchased: return "pending, then purchased";
    case PurchaseOutcome::PendingThenFailed: return "pending, then failed";
  }
  return "?";
}

PurchaseService::PurchaseService(PurchaseSettings settings, std::filesystem::path dataDir)
    : settings_(settings), dataDir_(std::move(dataDir)) {
  open();
}

PurchaseService::~PurchaseService() {
  // sqlite3_close() refuses while a prepared statement is still alive, which is why the methods
  // here finalize what they prepare.
  if (db_) sqlite3_close(db_);
}

// The store's own records. A file that cannot be used leaves the store in memory (logged): payments
// still work, but what is unfinished at exit is not handed over again.
void PurchaseService::open() {
  // Doubles as a flag: any value other than ":memory:" means a file, which decides both the
  // recovery below and persistent_.
  std::string where = ":memory:";
  if (!dataDir_.empty()) {
    std::error_code ec;
    // With an error code the call does not throw; if the folder is missing afterwards,
    // sqlite3_open() fails and the memory fallback takes over.
    std::filesystem::create_directories(dataDir_, ec);
    where = (dataDir_ / kFileName).string();
  }
  if (sqlite3_open(where.c_str(), &db_) != SQLITE_OK) {
    log::error("Store: cannot open {} ({}); unfinished purchases are kept in memory only", where,
               db_ ? sqlite3_errmsg(db_) : "out of memory");
    // A failed open usually still yields a handle. It holds the error text, so it is closed only
    // after the log line above.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    sqlite3_open(":memory:", &db_);
    where = ":memory:";
  }
  // Waits up to half a second for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 500);
  exec(db_, "PRAGMA journal_mode=WAL");
  // In WAL mode this syncs the log at each commit, so a charge that was committed outlasts a power
  // cut.
  exec(db_, "PRAGMA synchronous=FULL");
  // Opening reads nothing from the file, so damage shows only when statements run. This chain
  // stops at the first failure, and its result decides whether the file is replaced.
  bool ok = exec(db_,
                 "CREATE TABLE IF NOT EXISTS open_transactions (id TEXT PRIMARY KEY, original TEXT NOT NULL, "
                 "product TEXT NOT NULL, state INTEGER NOT NULL, ts INTEGER NOT NULL, error TEXT NOT NULL, "
                 "resolution INTEGER NOT NULL DEFAULT 0)") &&
            exec(db_, "CREATE TABLE IF NOT EXISTS owned (product TEXT PRIMARY KEY, original TEXT NOT NULL)") &&
            exec(db_, "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL)") &&
            exec(db_, "CREATE TABLE IF NOT EXISTS history (id TEXT PRIMARY KEY, product TEXT NOT NULL, ts INTEGER NOT NULL)");
  if (!ok) {
    // A damaged file: moved aside, a fresh one started (the store's records are the store's, but a
    // crash here would lose the game more than these rows).
    sqlite3_close(db_);
    db_ = nullptr;
    if (where != ":memory:") {
      std::error_code ec;
      auto aside = std::filesystem::path(where).string() + ".damaged";
      std::filesystem::rename(where, aside, ec);
      log::error("Store: {} could not be read; moved to {} and started afresh", where, aside);
    }
    sqlite3_open(where.c_str(), &db_);
    exec(db_, "PRAGMA journal_mode=WAL");
    exec(db_,
         "CREATE TABLE IF NOT EXISTS open_transactions (id TEXT PRIMARY KEY, original TEXT NOT NULL, "
         "product TEXT NOT NULL, state INTEGER NOT NULL, ts INTEGER NOT NULL, error TEXT NOT NULL, "
         "resolution INTEGER NOT NULL DEFAULT 0)");
    exec(db_, "CREATE TABLE IF NOT EXISTS owned (product TEXT PRIMARY KEY, original TEXT NOT NULL)");
    exec(db_, "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    exec(db_, "CREATE TABLE IF NOT EXISTS history (id TEXT PRIMARY KEY, product TEXT NOT NULL, ts INTEGER NOT NULL)");
  }
  persistent_ = where != ":memory:";
  sqlite3_stmt* st = nullptr;
  // The resolution column is not read here, as Transaction has no field for it; setObserver()
  // queries it when a pending payment has to be picked up again.
  if (sqlite3_prepare_v2(db_, "SELECT id, original, product, state, ts, error FROM open_transactions ORDER BY ts, id", -1,
                         &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      Transaction t;
      t.transactionId = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      t.originalTransactionId = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      t.productId = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      t.state = static_cast<TransactionState>(sqlite3_column_int(st, 3));
      t.timestamp = sqlite3_column_int64(st, 4);
      t.error = reinterpret_cast<const char*>(sqlite3_column_text(st, 5));
      open_[t.transactionId] = t;
    }
  }
  sqlite3_finalize(st);
  // Continues the numbering of earlier runs. A new database has no such row, so seq_ stays 0 and
  // the first id ends in "-1".
  if (sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE key = 'seq'", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    seq_ = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  if (!open_.empty()) log::info("Store: {} unfinished transaction(s) waiting for the game", open_.size());
}

int PurchaseService::loadCatalogue(const std::string& jsonText, const std::string& sourceName) {
  // Cleared before parsing: a catalogue that fails to read leaves no products rather than the
  // previous ones.
  products_.clear();
  // The last argument turns off exceptions; bad JSON comes back as a discarded value, tested next.
  auto doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
    log::error("Store: the catalogue {} does not read (a JSON object with a \"products\" list); the store has no products",
               sourceName);
    return 0;
  }
  int i = 0;
  for (const auto& p : doc["products"]) {
    ++i;
    // The order of the tests matters: get<std::string>() throws on a value that is not a string,
    // so the type is checked first.
    if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || p["id"].get<std::string>().empty()) {
      log::error("Store: product {} of {} has no id; skipped", i, sourceName);
      continue;
    }
    ProductInfo info;
    info.id = p["id"].get<std::string>();
    info.title = p.value("title", info.id);
    info.description = p.value("description", "");
    const std::string kind = p.value("type", "consumable");
    if (kind != "consumable" && kind != "non-consumable")
      log::warn("Store: product {} of {} has type \"{}\"; read as consumable", info.id, sourceName, kind);
    info.consumable = kind != "non-consumable";
    if (p.contains("price") && p["price"].is_number()) info.price = p["price"].get<double>();
    // Entries whose value is not text are dropped without a log line; the other languages of the
    // same map are kept.
    auto readMap = [&](const char* key, std::map<std::string, std::string>& out) {
      if (!p.contains(key)) return;
      if (!p[key].is_object()) {
        log::warn("Store: \"{}\" of product {} in {} is not an object of language -> text; ignored", key, info.id, sourceName);
        return;
      }
      for (auto it = p[key].begin(); it != p[key].end(); ++it)
        if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
    };
    readMap("prices", info.prices);
    readMap("currencies", info.currencies);
    if (products_.count(info.id)) log::warn("Store: product {} appears twice in {}; the last one counts", info.id, sourceName);
    // std::move is only a cast here, so info.id is still intact as the key; the contents move in
    // the assignment that follows.
    products_[info.id] = std::move(info);
  }
  log::info("Store: {} product(s) from {}", products_.size(), sourceName);
  // Counts distinct ids: two entries with the same id add up to 1.
  return static_cast<int>(products_.size());
}

bool PurchaseService::loadCatalogueFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("Store: no catalogue at {}; the store has no products", file.string());
    products_.clear();
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // True only if at least one product was read, so a well-formed catalogue with an empty list also
  // answers false.
  return loadCatalogue(ss.str(), file.string()) > 0;
}

// Due times lie on the now_ clock. A delay of 0 never runs inside this call: it waits for the next
// update(), also when a callback running in update() queues it.
void PurchaseService::after(double delay, std::function<void()> fn) { due_.push_back(Due{now_ + delay, std::move(fn)}); }

void PurchaseService::update(double realSeconds) {
  // Negative steps count as 0, so the clock never runs backwards.
  now_ += realSeconds > 0 ? realSeconds : 0;
  if (sheet_ && autoAnswer && now_ - sheetOpenedAt_ >= autoAnswerSeconds) {
    if (*autoAnswer) confirmSheet();
    else cancelSheet();
  }
  // Answers due by now, in the order they were scheduled; answers may schedule more (for later frames).
  std::vector<Due> ready;
  // Entries not yet due stay in front and the due ones go to the back, both in queue order rather
  // than by due time. With now_ at 2.0 and entries at 1.5, 3.0 and 1.0, the 3.0 entry stays and
  // 1.5 runs before 1.0.
  auto split = std::stable_partition(due_.begin(), due_.end(), [&](const Due& d) { return d.at > now_; });
  std::move(split, due_.end(), std::back_inserter(ready));
  // Due entries leave the queue before the first one runs, because a callback may call after() and
  // grow due_ during the loop.
  due_.erase(split, due_.end());
  for (auto& d : ready) d.fn();
}

void PurchaseService::connect(std::function<void(bool)> done) {
  // Queued before any state is looked at, so the three cases below share one list of waiters.
  if (done) connectWaiters_.push_back(std::move(done));
  if (connected_) {
    // Already connected: still answered on a later frame, like the real client.
    after(0, [this] {
      // The list is emptied before anyone is called, since a waiter may call connect() again and
      // append to it. If several calls queued this callback, the first answers all the waiters and
      // the rest find none.
      auto waiters = std::move(connectWaiters_);
      connectWaiters_.clear();
      for (auto& w : waiters) w(true);
    });
    return;
  }
  // The caller's callback is already in the list, so the attempt under way answers it too.
  if (connecting_) return;
  connecting_ = true;
  after(settings_.connectDelaySeconds, [this] {
    connecting_ = false;
    // One failure is used up per attempt, however many callers wait for it.
    if (failNextConnects > 0) {
      --failNextConnects;
      connected_ = false;
      log::warn("Store: the connection attempt failed");
    } else {
      connected_ = true;
      log::info("Store: connected ({} products)", products_.size());
    }
    auto waiters = std::move(connectWaiters_);
    connectWaiters_.clear();
    for (auto& w : waiters) w(connected_);
  });
}

void PurchaseService::setObserver(ITransactionObserver* o) {
  observer_ = o;
  // Each change, also to null or to the same observer, outdates handovers still in the queue; they
  // compare their epoch and drop out.
  ++observerEpoch_;
  if (!o) return;
  // The store hands a new observer what it holds unfinished, as a real store does at every start. A
  // pending one then resolves as it was going to.
  // Those open now; later ones are answered on their own.
  std::vector<std::string> ids;
  for (const Transaction& t : unfinished()) ids.push_back(t.transactionId);
  const uint64_t epoch = observerEpoch_;
  after(0, [this, epoch, ids] {
    if (epoch != observerEpoch_ || !observer_) return;
    for (const std::string& tid : ids) {
      auto open = open_.find(tid);
      if (open == open_.end()) continue;  // finished meanwhile
      // A copy, because the observer may finish the transaction inside the call, which erases the
      // map entry.
      const Transaction t = open->second;
      observer_->OnTransactionUpdated(t);
      if (t.state == TransactionState::Pending) {
        // Purchased is the fallback if the row cannot be read. A stored 0 (kNone) also ends as
        // purchased, since only kResolveFailed fails the payment.
        int resolution = kResolvePurchased;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT resolution FROM open_transactions WHERE id = ?1", -1, &st, nullptr) == SQLITE_OK) {
          sqlite3_bind_text(st, 1, t.transactionId.c_str(), -1, SQLITE_TRANSIENT);
          if (sqlite3_step(st) == SQLITE_ROW) resolution = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
        const std::string id = t.transactionId;
        // The full pending delay starts anew at the handover. If the timer from confirmSheet() is
        // still running in this run, whichever fires first settles the payment and resolve()
        // ignores the other.
        after(settings_.pendingDelaySeconds, [this, id, resolution] {
          resolve(id, resolution != kResolveFailed, resolution == kResolveFailed ? "declined" : "");
        });
      }
    }
  });
}

// Falls back from the current language to English, then to the first entry in key order, then to a
// placeholder. With only "de" and "fr" listed and the language set to "ja", the answer is the "de"
// price.
std::string PurchaseService::priceIn(const ProductInfo& p) const {
  if (auto it = p.prices.find(language_); it != p.prices.end()) return it->second;
  if (auto it = p.prices.find("en"); it != p.prices.end()) return it->second;
  return p.prices.empty() ? std::string("-.--") : p.prices.begin()->second;
}

// Same order of choice as priceIn(), made on the separate currency map.
std::string PurchaseService::currencyIn(const ProductInfo& p) const {
  if (auto it = p.currencies.find(language_); it != p.currencies.end()) return it->second;
  if (auto it = p.currencies.find("en"); it != p.currencies.end()) return it->second;
  return p.currencies.empty() ? std::string("USD") : p.currencies.begin()->second;
}

std::optional<StoreProduct> PurchaseService::product(const std::string& productId) const {
  // A loaded catalogue is not enough: until connect() has succeeded, every product is unknown to
  // the caller.
  if (!connected_) return std::nullopt;
  auto it = products_.find(productId);
  if (it == products_.end()) return std::nullopt;
  return StoreProduct{it->second.id, it->second.title, priceIn(it->second), currencyIn(it->second), it->second.consumable};
}

std::string PurchaseService::newTransactionId() {
  ++seq_;
  sqlite3_stmt* st = nullptr;
  // The counter is saved before the id is handed out, so the next run goes on from there.
  if (sqlite3_prepare_v2(db_, "INSERT INTO meta (key, value) VALUES ('seq', ?1) ON CONFLICT(key) DO UPDATE SET value = ?1",
                         -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(st, 1, seq_);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
  // The counter tells apart ids made within the same millisecond, which happens when several
  // products are restored in one loop.
  return "sandbox-" + std::to_string(nowMs()) + "-" + std::to_string(seq_);
}

void PurchaseService::store(const Transaction& t) {
  // Memory is updated first, so the payment carries on in this run even if the database write
  // fails.
  open_[t.transactionId] = t;
  sqlite3_stmt* st = nullptr;
  // An update leaves the original id, the product and the resolution as they were. A new row gets
  // resolution 0 by default, and confirmSheet() fills it in afterwards.
  const char* sql =
      "INSERT INTO open_transactions (id, original, product, state, ts, error) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
      "ON CONFLICT(id) DO UPDATE SET state = ?4, ts = ?5, error = ?6";
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
    log::error("Store: cannot record transaction {}: {}", t.transactionId, sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_text(st, 1, t.transactionId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, t.originalTransactionId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, t.productId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 4, static_cast<int>(t.state));
  sqlite3_bind_int64(st, 5, t.timestamp);
  sqlite3_bind_text(st, 6, t.error.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) log::error("Store: cannot record transaction {}: {}", t.transactionId, sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

// The payment is taken: the open transaction, the account's history and (for a non-consumable) its
// ownership are written together, so a quit at any point leaves all of them or none.
void PurchaseService::charge(const Transaction& t) {
  // Takes the write lock at the start, so waiting for another connection happens here and not
  // halfway through. store() and own() use the same connection and so belong to this transaction.
  exec(db_, "BEGIN IMMEDIATE");
  store(t);
  sqlite3_stmt* st = nullptr;
  // An id already in the history is skipped, so no transaction is listed twice.
  if (sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO history (id, product, ts) VALUES (?1, ?2, ?3)", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, t.transactionId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, t.productId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, t.timestamp);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
  auto p = products_.find(t.productId);
  // Only the catalogue entry tells whether the product is consumable, so ownership is recorded
  // only for products listed there.
  if (p != products_.end() && !p->second.consumable) own(t.productId, t.transactionId);
  // A failed COMMIT can leave the transaction open, and SQLite would then refuse the next BEGIN;
  // the rollback ends it.
  if (!exec(db_, "COMMIT")) exec(db_, "ROLLBACK");
  ++completed_;
}

std::vector<std::pair<std::string, std::string>> PurchaseService::history() const {
  std::vector<std::pair<std::string, std::string>> out;
  sqlite3_stmt* st = nullptr;
  // Finished purchases are still listed, because finishTransaction() does not touch this table.
  if (sqlite3_prepare_v2(db_, "SELECT id, product FROM history ORDER BY ts, id", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  return out;
}

void PurchaseService::forget(const std::string& transactionId) {
  // Removes only the open record; history and ownership stay, so a finished non-consumable can
  // still be restored.
  open_.erase(transactionId);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "DELETE FROM open_transactions WHERE id = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, transactionId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
}

void PurchaseService::own(const std::string& productId, const std::string& transactionId) {
  sqlite3_stmt* st = nullptr;
  // An existing row wins, so the original id stays that of the first purchase, which later
  // restores refer to.
  if (sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO owned (product, original) VALUES (?1, ?2)", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, productId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, transactionId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
  }
  sqlite3_finalize(st);
}

// The transaction as it then stands, unless it was finished meanwhile.
void PurchaseService::deliverLater(double delay, std::string transactionId) {
  after(delay, [this, transactionId] {
    // Passes a copy: finishing the transaction inside the observer erases the entry that the
    // iterator points to.
    if (auto it = open_.find(transactionId); it != open_.end()) deliver(Transaction(it->second));
  });
}

void PurchaseService::deliver(const Transaction& t) {
  // Without an observer nothing is lost, as the transaction remains in open_ until setObserver()
  // hands it over.
  if (observer_) observer_->OnTransactionUpdated(t);
  else log::info("Store: transaction {} ({}) {} with no observer; kept for the next one", t.transactionId, t.productId,
                 transactionStateName(t.state));
}

// True means that an answer will follow, not that a sheet opened: buying an owned non-consumable
// again returns true and delivers a failed transaction.
bool PurchaseService::addPayment(const std::string& productId) {
  if (!connected_) {
    log::warn("Store: a payment for {} while not connected", productId);
    return false;
  }
  auto it = products_.find(productId);
  if (it == products_.end()) {
    log::warn("Store: a payment for the unknown product {}", productId);
    return false;
  }
  if (sheet_) {
    log::warn("Store: a payment for {} while the sheet for {} is open", productId, sheet_->productId);
    return false;
  }
  if (!it->second.consumable) {
    auto owned = ownedProducts();
    if (std::find(owned.begin(), owned.end(), productId) != owned.end()) {
      Transaction t{newTransactionId(), "", productId, TransactionState::Failed, nowMs(), "already owned"};
      // Set in a second step because the id is generated inside the initializer above. Outside of
      // restores, both ids are equal.
      t.originalTransactionId = t.transactionId;
      store(t);
      deliverLater(settings_.answerDelaySeconds, t.transactionId);
      return true;
    }
  }
  // Title and price are copied now, so changing the language or reloading the catalogue does not
  // alter a sheet that is already open.
  sheet_ = Sheet{productId, it->second.title, priceIn(it->second)};
  sheetOpenedAt_ = now_;
  return true;
}

void PurchaseService::cancelSheet() {
  if (!sheet_) return;
  // A cancellation is a recorded transaction like any other failure: it is delivered, and it stays
  // open until the observer finishes it.
  Transaction t{newTransactionId(), "", sheet_->productId, TransactionState::Failed, nowMs(), "cancelled"};
  t.originalTransactionId = t.transactionId;
  sheet_.reset();
  store(t);
  // Half the usual answer delay: 0.3 s with the default of 0.6 s.
  deliverLater(settings_.answerDelaySeconds * 0.5, t.transactionId);
}

void PurchaseService::confirmSheet() {
  if (!sheet_) return;
  PurchaseOutcome o = defaultOutcome;
  // A scripted outcome is used up even if it turns out to be a cancellation; the default applies
  // only when the script is empty.
  if (!scripted_.empty()) {
    o = scripted_.front();
    scripted_.pop_front();
  }
  if (o == PurchaseOutcome::Cancelled) {
    // Called while the sheet is still open, since cancelSheet() does nothing without one and takes
    // the product id from it.
    cancelSheet();
    return;
  }
  // Copied out first, because the reset on the next line destroys the sheet.
  const std::string productId = sheet_->productId;
  sheet_.reset();
  Transaction t{newTransactionId(), "", productId, TransactionState::Unspecified, nowMs(), ""};
  t.originalTransactionId = t.transactionId;
  const std::string id = t.transactionId;
  switch (o) {
    case PurchaseOutcome::Purchased:
    case PurchaseOutcome::Failed: {
      // The payment is taken before the answer: a quit now still hands the purchase over at the next start.
      t.state = o == PurchaseOutcome::Purchased ? TransactionState::Purchased : TransactionState::Failed;
      if (o == PurchaseOutcome::Failed) t.error = "declined";
      // Only a purchase reaches the history and the owned list; a declined payment leaves just its
      // open record.
      if (t.state == TransactionState::Purchased) charge(t);
      else store(t);
      deliverLater(settings_.answerDelaySeconds, id);
      break;
    }
    case PurchaseOutcome::PendingThenPurchased:
    case PurchaseOutcome::PendingThenFailed: {
      t.state = TransactionState::Pending;
      // The row has to exist before the UPDATE below can set its resolution, a column store()
      // never writes.
      store(t);
      const int resolution = o == PurchaseOutcome::PendingThenPurchased ? kResolvePurchased : kResolveFailed;
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db_, "UPDATE open_transactions SET resolution = ?2 WHERE id = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, resolution);
        sqlite3_step(st);
      }
      sqlite3_finalize(st);
      deliverLater(settings_.answerDelaySeconds, id);
      // Counted from the confirmation: with the defaults the pending notice arrives at 0.6 s and
      // the final answer at 0.6 + 2.5 = 3.1 s.
      after(settings_.answerDelaySeconds + settings_.pendingDelaySeconds, [this, id, resolution] {
        resolve(id, resolution == kResolvePurchased, resolution == kResolveFailed ? "declined" : "");
      });
      break;
    }
    // Already handled before the switch; listed so that the switch names every outcome.
    case PurchaseOutcome::Cancelled: break;
  }
}

// A pending payment's end: purchased or failed, delivered as an update of the same transaction.
void PurchaseService::resolve(std::string transactionId, bool purchased, std::string error) {
  auto it = open_.find(transactionId);
  // More than one timer may aim at the same payment. Only the first finds it pending, so it is
  // charged and delivered once.
  if (it == open_.end() || it->second.state != TransactionState::Pending) return;
  Transaction t = it->second;
  t.state = purchased ? TransactionState::Purchased : TransactionState::Failed;
  t.error = std::move(error);
  // The time of the resolution replaces that of the confirmation, so the history places the
  // purchase where it was charged.
  t.timestamp = nowMs();
  if (purchased) charge(t);
  else store(t);
  // Delivered at once, as resolve() already runs from a callback in update(). The new state is
  // recorded first, so a quit inside the observer does not lose it.
  deliver(t);
}

void PurchaseService::finishTransaction(const std::string& transactionId) {
  auto it = open_.find(transactionId);
  if (it == open_.end()) return;
  // Forgetting a pending payment would leave resolve() nothing to find, and its outcome would
  // never be recorded or delivered.
  if (it->second.state == TransactionState::Pending) {
    log::warn("Store: transaction {} is pending and cannot be finished yet", transactionId);
    return;
  }
  forget(transactionId);
}

void PurchaseService::restoreCompletedTransactions() {
  // The connection is checked when the restore is requested, not when the answer is due.
  if (!connected_) {
    after(settings_.restoreDelaySeconds, [this] {
      if (observer_) observer_->OnRestoreCompleted(RestoreResult{false, 0, "not connected"});
    });
    return;
  }
  after(settings_.restoreDelaySeconds, [this] {
    // Rows are collected and the statement finalized before any delivery, because store() and the
    // observer's calls write to the database during the loop below. Reading after the delay also
    // includes products bought in the meantime.
    std::vector<std::pair<std::string, std::string>> owned;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT product, original FROM owned ORDER BY product", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        owned.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    int n = 0;
    for (auto& [product, original] : owned) {
      // Each restore creates new transactions that carry the original purchase's id. They are
      // neither charged nor added to the history, but the observer has to finish them like the
      // others.
      Transaction t{newTransactionId(), original, product, TransactionState::Restored, nowMs(), ""};
      store(t);
      deliver(t);
      ++n;
    }
    // Comes after all the restored transactions. The observer is checked again, since one of those
    // calls may have removed it.
    if (observer_) observer_->OnRestoreCompleted(RestoreResult{true, n, ""});
  });
}

std::vector<Transaction> PurchaseService::unfinished() const {
  std::vector<Transaction> out;
  for (auto& [id, t] : open_) out.push_back(t);
  // open_ is ordered by id, so the copies are sorted by time; the id breaks ties, which keeps the
  // order the same from call to call.
  std::sort(out.begin(), out.end(), [](const Transaction& a, const Transaction& b) {
    return a.timestamp != b.timestamp ? a.timestamp < b.timestamp : a.transactionId < b.transactionId;
  });
  return out;
}

std::vector<std::string> PurchaseService::ownedProducts() const {
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  // Read from the database on each call, as ownership has no copy in memory. It works without a
  // connection to the store.
  if (sqlite3_prepare_v2(db_, "SELECT product FROM owned ORDER BY product", -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return out;
}

}  // namespace dl
