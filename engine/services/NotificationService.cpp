/*
 * Keeps local notifications, and the player's answer to the permission question, in an SQLite
 * store that is opened on first use. Opening it also moves the notifications whose time has passed
 * from pending to delivered and remembers the latest of them for lastOpened(). Permission requests
 * and scheduling answer through answers_, which update() drives, so their checks run when the
 * answer is due and not when the call is made. Without a store the lists are empty, the permission
 * reads as not asked and scheduling fails.
 */
#include "engine/services/NotificationService.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/ServiceStore.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS pending (key INTEGER PRIMARY KEY, title TEXT NOT NULL, body TEXT NOT NULL, fire_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS delivered (key INTEGER PRIMARY KEY, title TEXT NOT NULL, body TEXT NOT NULL, fire_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS device (name TEXT PRIMARY KEY, value TEXT NOT NULL);";

sqlite3* openStore(const fs::path& dir) { return openServiceStore(dir, "notifications.db", kSchema, "notification store"); }

// The statement must select key, title, body and fire_at in that order, since columns are read by
// position. A missing store or a statement that does not prepare gives an empty list, just as an
// empty table does.
std::vector<LocalNotification> readRows(sqlite3* db, const char* sql) {
  std::vector<LocalNotification> out;
  if (!db) return out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(st) == SQLITE_ROW) {
    LocalNotification n;
    n.key = sqlite3_column_int(st, 0);
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(st, col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    n.title = text(1);
    n.body = text(2);
    n.fireAtUnix = sqlite3_column_int64(st, 3);
    out.push_back(std::move(n));
  }
  sqlite3_finalize(st);
  return out;
}
}  // namespace

LocalNotificationService::LocalNotificationService(fs::path dataDir, std::function<const Clock&()> clock)
    : dataDir_(std::move(dataDir)), clock_(std::move(clock)) {}

LocalNotificationService::~LocalNotificationService() {
  if (db_) sqlite3_close(db_);
}

int64_t LocalNotificationService::now() const { return unixSeconds(clock_ ? clock_().nowUtc() : dl::clock().nowUtc()); }

// Opens the store first, so a caller may use it as the very first call on the service.
bool LocalNotificationService::exec(const char* sql) const {
  open();
  if (!db_) return false;
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::error("Notification store: {}", err ? err : "error");
  sqlite3_free(err);
  return false;
}

void LocalNotificationService::open() const {
  if (opened_) return;
  // Set before the attempt, so a store that failed to open is not tried again in this run.
  opened_ = true;
  db_ = openStore(dataDir_);
  if (!db_) {
    log::error("Local notifications cannot be kept in this run");
    return;
  }
  deliverDue();
}

// The device showed these while the game was away: they move from pending to delivered.
void LocalNotificationService::deliverDue() const {
  // One time serves all three statements; reading the clock again could delete a row that was
  // neither copied nor listed.
  const int64_t t = now();
  // (the time is a number: it goes into the statement text as one)
  std::vector<LocalNotification> due =
      readRows(db_, ("SELECT key, title, body, fire_at FROM pending WHERE fire_at <= " + std::to_string(t) +
                     " ORDER BY fire_at, key").c_str());
  if (due.empty()) return;
  // The copy and the delete form one transaction: if either fails, the rows stay in pending and
  // opened_with_ is left unset.
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  bool ok = sqlite3_exec(db_, ("INSERT OR REPLACE INTO delivered SELECT key, title, body, fire_at FROM pending WHERE fire_at <= " +
                               std::to_string(t)).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, ("DELETE FROM pending WHERE fire_at <= " + std::to_string(t)).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  if (!ok) {
    log::error("Notification store: the due notifications could not be delivered ({})", sqlite3_errmsg(db_));
    return;
  }
  // The list is sorted by time and then key, so the last entry is the latest: with key 5 at 100
  // and keys 2 and 7 at 200, key 7 is kept.
  opened_with_ = due.back();
  log::info("{} notification(s) came due while the game was away", due.size());
}

// No row, or a value other than "granted" and "denied", counts as not asked.
NotificationService::Permission LocalNotificationService::permission() const {
  open();
  if (!db_) return Permission::NotAsked;
  sqlite3_stmt* st = nullptr;
  Permission p = Permission::NotAsked;
  if (sqlite3_prepare_v2(db_, "SELECT value FROM device WHERE name = 'permission'", -1, &st, nullptr) == SQLITE_OK) {
    if (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* v = sqlite3_column_text(st, 0);
      std::string s = v ? reinterpret_cast<const char*>(v) : "";
      p = s == "granted" ? Permission::Granted : s == "denied" ? Permission::Denied : Permission::NotAsked;
    }
    sqlite3_finalize(st);
  }
  return p;
}

void LocalNotificationService::requestAuthorization(std::function<void(bool)> done) {
  open();
  if (!permissionAnswers) return;  // the question stays on screen: no answer ever comes
  answers_.post(answerDelay, [this, done = std::move(done)] {
    // A stored decision stands: playerAllows is consulted only while the permission has not been
    // asked, and the result is saved for later requests and runs.
    Permission p = permission();
    if (p == Permission::NotAsked) {
      p = playerAllows ? Permission::Granted : Permission::Denied;
      exec(p == Permission::Granted ? "INSERT OR REPLACE INTO device VALUES ('permission', 'granted')"
                                    : "INSERT OR REPLACE INTO device VALUES ('permission', 'denied')");
    }
    if (done) done(p == Permission::Granted);
  });
}

// With the row gone permission() reads as not asked, so the next requestAuthorization() decides
// afresh.
void LocalNotificationService::resetPermission() { exec("DELETE FROM device WHERE name = 'permission'"); }

void LocalNotificationService::schedule(int key, const std::string& title, const std::string& body, int64_t delaySeconds,
                                        std::function<void(bool, const std::string&)> done) {
  open();
  // An injected failure is used up by this call, even though it is reported later. The reset is
  // needed because a moved-from optional still holds a value.
  std::optional<std::string> injected = std::move(failNext_);
  failNext_.reset();
  answers_.post(answerDelay, [this, key, title, body, delaySeconds, injected, done = std::move(done)] {
    auto answer = [&](bool ok, const std::string& error) {
      if (done) done(ok, error);
    };
    if (injected) return answer(false, *injected);
    if (permission() != Permission::Granted) return answer(false, "Notifications are not authorized on this device");
    if (delaySeconds <= 0) return answer(false, "The time interval must be greater than 0");
    if (!db_) return answer(false, "The notification centre is not available");
    sqlite3_stmt* st = nullptr;
    // A key that is already pending is replaced, so scheduling it again changes its text and time
    // and adds no second row.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO pending (key, title, body, fire_at) VALUES (?1, ?2, ?3, ?4)", -1, &st,
                           nullptr) != SQLITE_OK)
      return answer(false, sqlite3_errmsg(db_));
    sqlite3_bind_int(st, 1, key);
    sqlite3_bind_text(st, 2, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, body.c_str(), -1, SQLITE_TRANSIENT);
    // The delay counts from the moment the answer runs: if now() is then 1000, a delay of 60
    // stores 1060.
    sqlite3_bind_int64(st, 4, now() + delaySeconds);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return answer(false, sqlite3_errmsg(db_));
    answer(true, {});
  });
}

void LocalNotificationService::removePending(int key) { exec(("DELETE FROM pending WHERE key = " + std::to_string(key)).c_str()); }

// If this is the first use of the store, exec() opens it before deleting, so notifications already
// due have moved to delivered and survive.
void LocalNotificationService::removeAllPending() { exec("DELETE FROM pending"); }

std::vector<LocalNotification> LocalNotificationService::pending() const {
  open();
  return readRows(db_, "SELECT key, title, body, fire_at FROM pending ORDER BY fire_at, key");
}

std::vector<LocalNotification> LocalNotificationService::delivered() const {
  open();
  return readRows(db_, "SELECT key, title, body, fire_at FROM delivered ORDER BY fire_at, key");
}

// Removes only the delivered row; lastOpened() goes on returning its notification for the rest of
// the run.
void LocalNotificationService::acknowledge(int key) { exec(("DELETE FROM delivered WHERE key = " + std::to_string(key)).c_str()); }

// Empty when nothing was due as the store opened.
std::optional<LocalNotification> LocalNotificationService::lastOpened() const {
  open();
  return opened_with_;
}

void LocalNotificationService::update(double realSeconds) { answers_.update(realSeconds); }

}  // namespace dl
