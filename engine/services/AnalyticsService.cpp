/*
 * Turns each game event into a JSON text, stores it in an SQLite queue and posts the queue in
 * batches to a collector. The typed event methods go through record(), which stamps and counts the
 * event, then keeps it in memory until initialize() has opened the database, or hands it to
 * write(). update() starts one upload at a time; its rows are deleted after a successful answer,
 * so a failed batch is sent again. rotate() bounds the queue by dropping the oldest rows.
 */
#include "engine/services/AnalyticsService.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/ServiceStore.h"
#include "engine/platform/Clock.h"
#include "engine/services/HttpClient.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
bool exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::warn("Analytics queue: {}", err ? err : "error");
  sqlite3_free(err);
  return false;
}

sqlite3* openQueue(const fs::path& dir) {
  // A damaged queue loses only analytics.
  sqlite3* db = openServiceStore(dir, "analytics.db",
                                 "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, body TEXT NOT NULL)",
                                 "analytics queue");
  // The result is ignored: the queue works in the default journal mode too.
  if (db) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  return db;
}
}  // namespace

AnalyticsService::AnalyticsService(HttpClient& http, AnalyticsSettings settings, fs::path dataDir)
    : http_(http), settings_(std::move(settings)), dataDir_(std::move(dataDir)) {}

AnalyticsService::~AnalyticsService() {
  if (db_) sqlite3_close(db_);
}

// Does nothing once open. When opening fails, early_ is kept, so a later call can try again and
// still write those events in order.
void AnalyticsService::initialize() {
  if (db_) return;
  db_ = openQueue(dataDir_);
  if (!db_) return;
  for (auto& [kind, body] : early_) write(kind, body);
  early_.clear();
}

void AnalyticsService::designEvent(const std::string& id) { record("design", {{"event_id", id}}); }

void AnalyticsService::designEvent(const std::string& id, double value) {
  record("design", {{"event_id", id}, {"value", value}});
}

void AnalyticsService::progressionEvent(Progression status, const std::string& part1, const std::string& part2,
                                        std::optional<int> score) {
  // The enum starts at 1, so the empty text only fills index 0.
  const char* names[] = {"", "Start", "Complete", "Fail"};
  nlohmann::json e = {{"status", names[static_cast<int>(status)]}, {"progression01", part1}, {"progression02", part2}};
  if (score) e["score"] = *score;
  record("progression", std::move(e));
}

void AnalyticsService::resourceEvent(int flow, const std::string& currency, double amount, const std::string& itemType,
                                     const std::string& itemId) {
  record("resource", {{"flow", flow == kFlowSink ? "Sink" : "Source"}, {"currency", currency}, {"amount", amount},
                      {"item_type", itemType}, {"item_id", itemId}});
}

void AnalyticsService::businessEvent(const std::string& currency, int amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
  record("business", {{"currency", currency}, {"amount", amount}, {"item_type", itemType}, {"item_id", itemId},
                      {"cart_type", cartType}});
}

// Codes without a name here are stored as their number in text: action 7 becomes "7".
void AnalyticsService::adEvent(int action, int adType, const std::string& network, const std::string& placement) {
  record("ad", {{"action", action == kAdRewardReceived ? "RewardReceived" : std::to_string(action)},
                {"ad_type", adType == kAdRewardedVideo ? "RewardedVideo" : std::to_string(adType)},
                {"ad_sdk_name", network}, {"ad_placement", placement}});
}

// The counters go up before the event is stored, so they count events sent, even ones whose write
// fails. seq_ starts again at 1 with each new service object and gives the order of events within
// it.
void AnalyticsService::record(const std::string& kind, nlohmann::json e) {
  e["category"] = kind;
  e["client_ts"] = unixSeconds();
  e["seq"] = ++seq_;
  ++sentByKind_[kind];
  if (kind == "design") ++sentByDesign_[e["event_id"].get<std::string>()];
  // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
  // throw here.
  std::string body = e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!db_) {
    early_.emplace_back(kind, std::move(body));
    return;
  }
  write(kind, body);
}

void AnalyticsService::write(const std::string& kind, const std::string& body) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO events (kind, body) VALUES (?, ?)", -1, &st, nullptr) != SQLITE_OK) {
    log::warn("Analytics queue: {}", sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, body.c_str(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) log::warn("Analytics queue: {}", sqlite3_errmsg(db_));
  sqlite3_finalize(st);
  // Summing the whole table on each insert would be costly, so the size is checked once in 20
  // writes and may pass the cap in between.
  if (++writesSinceRotate_ >= 20) rotate();
}

void AnalyticsService::rotate() {
  writesSinceRotate_ = 0;
  sqlite3_stmt* st = nullptr;
  int64_t bytes = 0;
  if (sqlite3_prepare_v2(db_, "SELECT COALESCE(SUM(LENGTH(body)), 0) FROM events", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    bytes = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  if (bytes <= static_cast<int64_t>(settings_.maxQueueBytes)) return;
  // Drop the oldest events until a quarter of the cap is free again.
  int64_t target = static_cast<int64_t>(settings_.maxQueueBytes) * 3 / 4;
  int removed = 0;
  if (sqlite3_prepare_v2(db_, "SELECT id, LENGTH(body) FROM events ORDER BY id", -1, &st, nullptr) != SQLITE_OK) return;
  int64_t lastId = -1;
  // With a cap of 1000 the target is 750: a total of 1040 in rows of 100 falls to 940, 840, 740,
  // so three rows go. The total is tested before the step, so no row beyond the needed ones is
  // read.
  while (bytes > target && sqlite3_step(st) == SQLITE_ROW) {
    lastId = sqlite3_column_int64(st, 0);
    bytes -= sqlite3_column_int64(st, 1);
    ++removed;
  }
  sqlite3_finalize(st);
  if (lastId < 0) return;
  std::string sql = "DELETE FROM events WHERE id <= " + std::to_string(lastId);
  if (exec(db_, sql.c_str())) {
    dropped_ += removed;
    log::warn("The analytics queue passed {} bytes: dropped its {} oldest events", settings_.maxQueueBytes, removed);
  }
}

int AnalyticsService::queued() const {
  if (!db_) return static_cast<int>(early_.size());
  sqlite3_stmt* st = nullptr;
  int n = 0;
  if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

// Time does not add up while an upload is running, so the next interval counts from its answer.
void AnalyticsService::update(double realSeconds) {
  if (!db_ || settings_.collectorUrl.empty() || uploading_) return;
  sinceUpload_ += realSeconds;
  if (sinceUpload_ < settings_.uploadIntervalSeconds + backoff_) return;
  sinceUpload_ = 0;
  startUpload();
}

void AnalyticsService::startUpload() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, body FROM events ORDER BY id LIMIT ?", -1, &st, nullptr) != SQLITE_OK) return;
  sqlite3_bind_int(st, 1, settings_.batchSize);
  // Each body is already JSON text, so the batch is joined by hand, as {"events":[a,b]}, without
  // parsing the rows again.
  std::string batch = "{\"events\":[";
  int64_t lastId = -1;
  int count = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (count++) batch += ',';
    lastId = sqlite3_column_int64(st, 0);
    batch.append(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                 static_cast<size_t>(sqlite3_column_bytes(st, 1)));
  }
  sqlite3_finalize(st);
  batch += "]}";
  if (count == 0) return;
  HttpRequest req;
  req.method = "POST";
  req.url = settings_.collectorUrl;
  req.body = std::move(batch);
  req.timeoutSeconds = 5;
  req.headers.emplace_back("Content-Type", "application/json");
  if (!settings_.gameKey.empty()) req.headers.emplace_back("X-Game-Key", settings_.gameKey);
  uploading_ = true;
  // The answer may come after this object is gone; the weak pointer expires with life_ and is
  // tested before any member is touched.
  std::weak_ptr<int> alive = life_;
  http_.send(std::move(req), [this, alive, lastId, count](const HttpResponse& r) {
    if (alive.expired()) return;
    uploading_ = false;
    // The backoff is added to the normal interval. With an interval of 30 it grows 30, 60, 120,
    // 240, 300, so the waits are 60, 90, 150, 270 and then 330 seconds.
    if (!r.ok()) {
      // Keep the batch; wait longer after every failure (up to five minutes).
      backoff_ = backoff_ <= 0 ? settings_.uploadIntervalSeconds : std::min(backoff_ * 2, 300.0);
      log::warn("Analytics upload failed ({}); {} events stay queued",
                r.transportOk ? "status " + std::to_string(r.status) : r.error, count);
      return;
    }
    backoff_ = 0;
    // AUTOINCREMENT never reuses an id, so this removes the batch and leaves events queued during
    // the upload. If the delete fails, the rows stay and are sent again.
    std::string sql = "DELETE FROM events WHERE id <= " + std::to_string(lastId);
    if (db_ && exec(db_, sql.c_str())) uploaded_ += count;
  });
}

}  // namespace dl
