/*
 * Keeps a device token, topic subscriptions and an inbox of undelivered messages in push.db, and
 * answers requests through a queue of delayed callbacks. Public calls open the store on first use;
 * the SQL of a registration or a subscription change runs only when update() finds its answer due.
 * update() then looks at the inbox, so a message goes from sendToTopic() into a row, and from the
 * row to messageReceived once the device has registered. Without regular update() calls nothing is
 * answered.
 */
#include "engine/services/PushService.h"

#include <sqlite3.h>

#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/ServiceStore.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS device (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS topics (name TEXT PRIMARY KEY);"
    "CREATE TABLE IF NOT EXISTS inbox (id INTEGER PRIMARY KEY AUTOINCREMENT, sender TEXT NOT NULL, topic TEXT NOT NULL,"
    " title TEXT NOT NULL, body TEXT NOT NULL);";

sqlite3* openStore(const fs::path& dir) { return openServiceStore(dir, "push.db", kSchema, "push messaging store"); }

// Runs `sql` with text parameters bound in order; false (logged) on failure.
bool run(sqlite3* db, const char* sql, const std::vector<std::string>& args) {
  if (!db) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    log::error("Push messaging store: {}", sqlite3_errmsg(db));
    return false;
  }
  // SQLite numbers parameters from 1, so args[0] goes to ?1. SQLITE_TRANSIENT makes SQLite take
  // its own copy of the text.
  for (size_t i = 0; i < args.size(); ++i) sqlite3_bind_text(st, static_cast<int>(i + 1), args[i].c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    log::error("Push messaging store: {}", sqlite3_errmsg(db));
    return false;
  }
  return true;
}

std::string column(sqlite3_stmt* st, int i) {
  // A NULL column yields a null pointer, which std::string must not be built from.
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}
}  // namespace

LocalPushService::LocalPushService(fs::path dataDir) : dataDir_(std::move(dataDir)) {}

LocalPushService::~LocalPushService() {
  if (db_) sqlite3_close(db_);
}

void LocalPushService::open() const {
  if (opened_) return;
  // Set before the attempt, so a store that failed to open is not tried again and db_ stays null.
  opened_ = true;
  db_ = openStore(dataDir_);
}

void LocalPushService::registerForMessages() {
  open();
  answers_.post(answerDelay, [this] {
    std::string token;
    sqlite3_stmt* st = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, "SELECT value FROM device WHERE name = 'token'", -1, &st, nullptr) == SQLITE_OK) {
      if (sqlite3_step(st) == SQLITE_ROW) token = column(st, 0);
      sqlite3_finalize(st);
    }
    if (token.empty()) {
      // A new device: its token is made once and kept.
      std::random_device rd;
      std::mt19937_64 gen(rd());
      static const char* hex = "0123456789abcdef";
      for (int i = 0; i < 40; ++i) token += hex[gen() % 16];
      run(db_, "INSERT OR REPLACE INTO device VALUES ('token', ?1)", {token});
    }
    // Set before the callback, so a listener sees registered() as true; the deliverInbox() that
    // follows in the same update() may already queue the first message.
    registered_ = true;
    tokenReceived.invoke(token);
  });
}

bool LocalPushService::isSubscribed(const std::string& topic) const {
  open();
  if (!db_) return false;
  sqlite3_stmt* st = nullptr;
  bool found = false;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM topics WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, topic.c_str(), -1, SQLITE_TRANSIENT);
    found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
  }
  return found;
}

void LocalPushService::subscribe(const std::string& topic, Done done) {
  open();
  std::optional<std::string> fail = std::move(failNext_);
  // A moved-from optional still holds a value, so without this reset the next request would fail
  // as well.
  failNext_.reset();
  answers_.post(answerDelay, [this, topic, fail, done = std::move(done)] {
    // An injected failure skips the SQL and leaves the table as it was. Subscribing twice
    // succeeds, because OR IGNORE passes over the existing row.
    bool ok = !fail && run(db_, "INSERT OR IGNORE INTO topics VALUES (?1)", {topic});
    if (done) done(ok, fail ? *fail : ok ? std::string() : std::string("The subscription could not be saved"));
  });
}

void LocalPushService::unsubscribe(const std::string& topic, Done done) {
  open();
  std::optional<std::string> fail = std::move(failNext_);
  failNext_.reset();
  answers_.post(answerDelay, [this, topic, fail, done = std::move(done)] {
    bool ok = !fail && run(db_, "DELETE FROM topics WHERE name = ?1", {topic});
    if (done) done(ok, fail ? *fail : ok ? std::string() : std::string("The subscription could not be removed"));
  });
}

std::vector<std::string> LocalPushService::topics() const {
  open();
  std::vector<std::string> out;
  sqlite3_stmt* st = nullptr;
  if (db_ && sqlite3_prepare_v2(db_, "SELECT name FROM topics ORDER BY name", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(column(st, 0));
    sqlite3_finalize(st);
  }
  return out;
}

bool LocalPushService::sendToTopic(const std::string& topic, const std::string& from, const std::string& title,
                                   const std::string& body) {
  // isSubscribed() also opens the store and returns false without one, so db_ is set below. A
  // topic counts only once its answer has run: a send right after a first subscribe() returns
  // false.
  if (!isSubscribed(topic)) return false;
  return run(db_, "INSERT INTO inbox (sender, topic, title, body) VALUES (?1, ?2, ?3, ?4)", {from, topic, title, body});
}

// Messages waiting for this device come one per answer, on later frames.
void LocalPushService::deliverInbox() {
  // The row stays in the inbox until its answer runs, so without delivering_ each frame would
  // queue the same message again.
  if (!registered_ || delivering_ || !db_) return;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, sender, topic, title, body FROM inbox ORDER BY id LIMIT 1", -1, &st, nullptr) != SQLITE_OK)
    return;
  if (sqlite3_step(st) != SQLITE_ROW) {
    sqlite3_finalize(st);
    return;
  }
  const std::string id = column(st, 0);
  PushMessage m{column(st, 1), column(st, 2), column(st, 3), column(st, 4)};
  sqlite3_finalize(st);
  delivering_ = true;
  answers_.post(answerDelay, [this, id, m] {
    // Cleared first, so that after a failed delete deliverInbox() can queue the row again. With
    // two messages waiting and a 0.2 s delay, the second is queued in the update() that delivers
    // the first, and comes at least 0.2 s after it.
    delivering_ = false;
    if (!run(db_, "DELETE FROM inbox WHERE id = ?1", {id})) return;  // kept: delivered at a later try
    ++received_;
    messageReceived.invoke(m);
  });
}

void LocalPushService::update(double realSeconds) {
  answers_.update(realSeconds);
  deliverInbox();
}

}  // namespace dl
