#include "engine/platform/PreferencesStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace dl {
namespace fs = std::filesystem;

struct PreferencesStore::Entry {
  Kind kind = Kind::Int;
  bool isNull = false;
  int64_t i = 0;
  double f = 0;
  std::string s;
};

struct PreferencesStore::ReadCache {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
  };
  struct Answer {
    bool found = false;
    Entry entry;
  };
  std::unordered_map<std::string, Answer, Hash, std::equal_to<>> answers;
  void forget(std::string_view key) {
    if (auto it = answers.find(key); it != answers.end()) answers.erase(it);
  }
};

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// Runs one statement to completion; returns the SQLite result code and the first text column of the
// first row (pragmas answer that way).
int runStatement(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (first && firstText) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      *firstText = t ? reinterpret_cast<const char*>(t) : "";
    }
    first = false;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void bindKey(sqlite3_stmt* st, std::string_view key) {
  sqlite3_bind_text(st, 1, key.data() ? key.data() : "", int(key.size()), SQLITE_STATIC);
}

std::string timestamp() {
  DateTime d = toDateTime(clock().nowLocal());
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its journal companions to an unused "<path>.damaged-<time>" name.
bool moveAside(const fs::path& path, fs::path& aside, std::string& why) {
  std::string base = path.string() + ".damaged-" + timestamp();
  aside = base;
  for (int n = 2; pathExists(aside) || pathExists(aside.string() + "-wal"); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = path.string() + suffix;
    if (pathExists(side)) fs::rename(side, aside.string() + suffix, ec);
  }
  return true;
}
}  // namespace

PreferencesStore::PreferencesStore() = default;
PreferencesStore::~PreferencesStore() { close(); }

void PreferencesStore::close() {
  finalizeStatements();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  mode_ = Mode::Closed;
}

void PreferencesStore::finalizeStatements() {
  if (cache_) cache_->answers.clear();  // another database follows
  for (sqlite3_stmt** st : {&get_, &set_, &erase_, &eraseAll_}) {
    if (*st) sqlite3_finalize(*st);
    *st = nullptr;
  }
}

bool PreferencesStore::prepareStatements() {
  struct { sqlite3_stmt** st; const char* sql; } list[] = {
      {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&set_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM prefs"},
  };
  for (auto& s : list) {
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr) != SQLITE_OK) {
      log::error("Preferences: could not prepare a statement: {}", sqlite3_errmsg(db_));
      finalizeStatements();
      return false;
    }
  }
  return true;
}

bool PreferencesStore::createSchema(std::string& why) {
  int rc = runStatement(db_, kSchema);
  if (rc != SQLITE_OK) why = sqlite3_errstr(rc);
  return rc == SQLITE_OK;
}

PreferencesStore::OpenResult PreferencesStore::tryOpenFile(const fs::path& path, std::string& why) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::Unusable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  // SQLite reads nothing until asked; the check is the first read, so "not a database" shows here.
  std::string answer;
  rc = runStatement(db_, "PRAGMA quick_check", &answer);
  if (isDamageCode(rc)) {
    why = sqlite3_errstr(rc);
    return OpenResult::Damaged;
  }
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return OpenResult::Unusable;
  }
  if (answer != "ok") {
    why = "integrity check failed: " + answer;
    return OpenResult::Damaged;
  }

  // An existing prefs table must have exactly our layout; anything else is not ours to reinterpret.
  sqlite3_stmt* st = nullptr;
  std::vector<std::string> columns;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
  }
  if (!columns.empty() && columns != std::vector<std::string>{"key", "kind", "value"}) {
    why = "the prefs table has an unexpected layout";
    return OpenResult::Damaged;
  }

  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Unusable;
  }
  std::string journal;
  runStatement(db_, "PRAGMA journal_mode=WAL", &journal);
  runStatement(db_, "PRAGMA synchronous=FULL");
  if (!createSchema(why)) return isDamageCode(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unusable;
  if (!prepareStatements()) {
    why = sqlite3_errmsg(db_);
    return OpenResult::Unusable;
  }
  return OpenResult::Ok;
}

bool PreferencesStore::open(const fs::path& path) {
  close();
  path_ = path;
  movedAside_.clear();

  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    log::error("Preferences: cannot create the folder \"{}\" ({}); saved data is kept in memory for this run",
               path.parent_path().string(), ec.message());
    startMemoryFallback(nullptr);
    return false;
  }

  std::string why;
  OpenResult r = tryOpenFile(path, why);
  if (r == OpenResult::Damaged) {
    finalizeStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    fs::path aside;
    std::string moveWhy;
    if (!moveAside(path, aside, moveWhy)) {
      log::error("Preferences: \"{}\" is damaged ({}) and could not be moved aside ({}); it is left untouched "
                 "and saved data is kept in memory for this run", path.string(), why, moveWhy);
      startMemoryFallback(nullptr);
      return false;
    }
    movedAside_ = aside;
    log::error("Preferences: \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store", path.string(), why,
               aside.string());
    why.clear();
    r = tryOpenFile(path, why);
  }
  if (r != OpenResult::Ok) {
    log::error("Preferences: cannot use \"{}\" ({}); the file is left untouched and saved data is kept in memory "
               "for this run", path.string(), why);
    sqlite3* old = db_;
    db_ = nullptr;
    finalizeStatements();
    startMemoryFallback(r == OpenResult::Unusable ? old : nullptr);
    if (old) sqlite3_close_v2(old);
    return false;
  }
  mode_ = Mode::File;
  return true;
}

bool PreferencesStore::openDefault(const fs::path& dataDir) {
  if (dataDir.empty()) {
    log::error("Preferences: no data folder given; saved values last only until exit");
    openInMemory();
    return false;
  }
  return open(dataDir / kFileName);
}

void PreferencesStore::openInMemory() {
  close();
  path_.clear();
  movedAside_.clear();
  startMemoryFallback(nullptr);
  mode_ = Mode::Memory;
}

void PreferencesStore::startMemoryFallback(sqlite3* copyFrom) {
  finalizeStatements();
  if (db_ && db_ != copyFrom) sqlite3_close_v2(db_);
  db_ = nullptr;
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    log::error("Preferences: cannot open an in-memory store; nothing will be kept");
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    mode_ = Mode::Closed;
    return;
  }
  // Keep what could still be read (a read-only file, or a file that stopped accepting writes).
  if (copyFrom) {
    if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", copyFrom, "main")) {
      sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
    }
  }
  std::string why;
  if (!createSchema(why) || !prepareStatements()) {
    // The copy was unusable; start empty instead.
    finalizeStatements();
    sqlite3_close_v2(db_);
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    createSchema(why);
    prepareStatements();
  }
  mode_ = Mode::MemoryFallback;
}

bool PreferencesStore::read(std::string_view key, Entry& out) const {
  if (!get_) return false;
  if (!cache_) cache_ = std::make_unique<ReadCache>();
  if (auto it = cache_->answers.find(key); it != cache_->answers.end()) {
    if (it->second.found) out = it->second.entry;
    return it->second.found;
  }
  bindKey(get_, key);
  bool found = false;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    found = true;
    int kind = sqlite3_column_int(get_, 0);
    out.kind = kind == 1 ? Kind::Float : kind == 2 ? Kind::Text : Kind::Int;
    out.isNull = sqlite3_column_type(get_, 1) == SQLITE_NULL;
    switch (out.kind) {
      case Kind::Int: out.i = sqlite3_column_int64(get_, 1); break;
      case Kind::Float: out.f = sqlite3_column_double(get_, 1); break;
      case Kind::Text: {
        const unsigned char* t = sqlite3_column_text(get_, 1);
        out.s.assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(get_, 1)));
        break;
      }
    }
  } else if (rc != SQLITE_DONE) {
    log::error("Preferences: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  }
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) cache_->answers.insert_or_assign(std::string(key), ReadCache::Answer{found, out});
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return found;
}

int PreferencesStore::getInt(std::string_view key, int def) const {
  Entry e;
  if (!read(key, e) || e.isNull) return def;
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  switch (e.kind) {
    case Kind::Int: return int(e.i < lo ? lo : e.i > hi ? hi : e.i);
    case Kind::Float: {
      double t = std::trunc(e.f);
      if (std::isnan(t)) return def;
      return t <= double(lo) ? int(lo) : t >= double(hi) ? int(hi) : int(t);
    }
    case Kind::Text: return def;
  }
  return def;
}

float PreferencesStore::getFloat(std::string_view key, float def) const {
  Entry e;
  if (!read(key, e) || e.isNull) return def;
  switch (e.kind) {
    case Kind::Int: return float(e.i);
    case Kind::Float: return float(e.f);
    case Kind::Text: return def;
  }
  return def;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view def) const {
  Entry e;
  if (!read(key, e) || e.isNull || e.kind != Kind::Text) return std::string(def);
  return e.s;
}

bool PreferencesStore::hasKey(std::string_view key) const {
  Entry e;
  return read(key, e);
}

void PreferencesStore::write(std::string_view key, Kind kind, const void* value) {
  if (cache_) cache_->forget(key);
  if (!set_) {
    log::error("Preferences: \"{}\" written before the store was opened; keeping values in memory", key);
    startMemoryFallback(nullptr);
    if (!set_) return;
  }
  bindKey(set_, key);
  sqlite3_bind_int(set_, 2, int(kind));
  switch (kind) {
    case Kind::Int: sqlite3_bind_int64(set_, 3, *static_cast<const int*>(value)); break;
    case Kind::Float: sqlite3_bind_double(set_, 3, double(*static_cast<const float*>(value))); break;
    case Kind::Text: {
      auto* s = static_cast<const std::string_view*>(value);
      sqlite3_bind_text(set_, 3, s->data() ? s->data() : "", int(s->size()), SQLITE_STATIC);
      break;
    }
  }
  int rc = sqlite3_step(set_);
  sqlite3_reset(set_);
  sqlite3_clear_bindings(set_);
  if (rc == SQLITE_DONE) return;
  if (mode_ != Mode::File) {
    log::error("Preferences: writing \"{}\" failed: {}", key, sqlite3_errstr(rc));
    return;
  }
  // The file stopped taking writes (disk full, permissions, lock held elsewhere). Carry on in memory with
  // everything read so far, leaving the file as it was, and repeat the write there.
  log::error("Preferences: writing \"{}\" to \"{}\" failed ({}); saved data is kept in memory for the rest of this run",
             key, path_.string(), sqlite3_errstr(rc));
  sqlite3* old = db_;
  startMemoryFallback(old);
  sqlite3_close_v2(old);
  write(key, kind, value);
}

void PreferencesStore::setInt(std::string_view key, int value) { write(key, Kind::Int, &value); }
void PreferencesStore::setFloat(std::string_view key, float value) { write(key, Kind::Float, &value); }
void PreferencesStore::setString(std::string_view key, std::string_view value) { write(key, Kind::Text, &value); }

void PreferencesStore::erase(std::string_view key) {
  if (cache_) cache_->forget(key);
  if (!erase_) return;
  bindKey(erase_, key);
  if (sqlite3_step(erase_) != SQLITE_DONE) log::error("Preferences: erasing \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(erase_);
}

void PreferencesStore::eraseAll() {
  if (cache_) cache_->answers.clear();
  if (!eraseAll_) return;
  if (sqlite3_step(eraseAll_) != SQLITE_DONE) log::error("Preferences: erasing all entries failed: {}", sqlite3_errmsg(db_));
  sqlite3_reset(eraseAll_);
}

}  // namespace dl
