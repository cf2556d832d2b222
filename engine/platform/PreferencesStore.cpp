/*
 * Keeps typed values by key in a one-table SQLite file and carries on in a memory database when
 * the file cannot be used. open() takes a lock file, checks the database, and rebuilds a damaged
 * one from the rows it can still read. Getters go through read() and its cache, setters through
 * write(), and db_ is whichever database is in use. When the file refuses a write, startRetrying
 * copies it to memory, keeps its connection in file_ and collects changed keys in pending_ until
 * writeBack returns them in one transaction. Nothing here takes a mutex, so calls on one store
 * must not overlap.
 */
#include "engine/platform/PreferencesStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace dl {
namespace fs = std::filesystem;

// A row read out of a damaged file.
struct PreferencesStore::SalvagedRow {
  std::string key;
  // The number as stored in the file; it can be out of range until validRow has accepted it.
  int kind = 0;
  // SQLite's storage class of the value, which tells whether i, f, s or none of them is filled.
  int type = SQLITE_NULL;
  int64_t i = 0;
  double f = 0;
  std::string s;
};

struct PreferencesStore::Entry {
  Kind kind = Kind::Int;
  // The key exists but holds NULL: hasKey says true while the getters return their default.
  bool isNull = false;
  int64_t i = 0;
  double f = 0;
  std::string s;
};

// Answers the database has already given, misses included, so repeated reads run no SQL. This
// holds only if whatever changes a row forgets its key or clears the map.
struct PreferencesStore::ReadCache {
  // Being transparent, it lets find() take a string_view without building a string for each read.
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
// A write blocked longer than this goes to memory and is retried later, so a lock held elsewhere
// stalls a frame at most this long.
constexpr int kBusyMs = 500;
// Pause between the attempts that changed() starts; flush() calls writeBack directly and does not
// wait for it.
constexpr auto kRetryEvery = std::chrono::seconds(1);
// Also used by writeBack on the file's connection. The binding code relies on the order key, kind,
// value.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// The value column has no declared type, so SQLite stores integers, floats and text as they were
// bound. The text primary key creates the automatic index that salvage() names in its queries.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// Runs one statement to completion; returns the SQLite result code and the first text column of the
// first row (pragmas answer that way).
int runStatement(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  // A failed prepare leaves st null, so there is nothing to finalize.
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
  // Turns SQLITE_DONE into SQLITE_OK, so callers compare with one success code.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool isDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLITE_STATIC makes SQLite keep the pointer, so the key's bytes must live until the statement
// has been stepped and its binding cleared or replaced. A null pointer would bind NULL, hence the
// "" for an empty view.
void bindKey(sqlite3_stmt* st, std::string_view key) {
  sqlite3_bind_text(st, 1, key.data() ? key.data() : "", int(key.size()), SQLITE_STATIC);
}

std::string timestamp() {
  DateTime d = toDateTime(clock().nowLocal());
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

// Checks that the stored value fits its kind, with 0 for integer, 1 for float and 2 for text as in
// read(). NULL fits all three, and a float may be stored as an integer; kind 2 with an integer
// value is refused.
bool validRow(int kind, int type) {
  if (type == SQLITE_NULL) return kind >= 0 && kind <= 2;
  switch (kind) {
    case 0: return type == SQLITE_INTEGER;
    case 1: return type == SQLITE_FLOAT || type == SQLITE_INTEGER;
    case 2: return type == SQLITE_TEXT;
  }
  return false;
}

// Looks at the link itself, so a dangling symbolic link also counts as a name in use.
bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file and its journal companions to an unused "<path>.damaged-<time>" name.
bool moveAside(const fs::path& path, fs::path& aside, std::string& why) {
  std::string base = path.string() + ".damaged-" + timestamp();
  aside = base;
  // A taken name gets "-2", then "-3" and so on. A leftover "-wal" also makes a name unusable,
  // because SQLite would pair it with the database moved there.
  for (int n = 2; pathExists(aside) || pathExists(aside.string() + "-wal"); ++n) aside = base + "-" + std::to_string(n);
  std::error_code ec;
  // The main file goes first: if this fails, nothing has been moved.
  fs::rename(path, aside, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  // SQLite finds these companions by the database's name. They must follow the damaged file, or
  // the fresh one created at the old path would meet a foreign journal.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = path.string() + suffix;
    if (pathExists(side)) fs::rename(side, aside.string() + suffix, ec);
  }
  return true;
}
}  // namespace

PreferencesStore::PreferencesStore() = default;
PreferencesStore::~PreferencesStore() { close(); }

// Returns whether everything was saved. The flush comes first because writing back needs both
// connections and the prepared statements. The statements go next, since sqlite3_close_v2 puts off
// the real close while any are left.
bool PreferencesStore::close() {
  // A flush that already gave up at exit is not waited for twice.
  bool saved = mode_ == Mode::Closed || flush(savesFailed_ ? 0 : kExitWaitMs);
  finalizeStatements();
  if (db_) sqlite3_close_v2(db_);
  if (file_) sqlite3_close_v2(file_);
  db_ = file_ = nullptr;
  // Released after the connections, so another instance cannot get the lock while this one still
  // has the file open.
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the data folder
  lockFd_ = -1;
  pending_.clear();
  pendingEraseAll_ = false;
  mode_ = Mode::Closed;
  return saved;
}

// A pending erase-all counts as one change: erasing everything and then setting two keys gives 3.
size_t PreferencesStore::unsavedCount() const {
  if (mode_ != Mode::Retrying && mode_ != Mode::MemoryFallback) return 0;
  return pending_.size() + (pendingEraseAll_ ? 1 : 0);
}

// The deadline is tested after an attempt, so a wait of 0 still tries once. Only Mode::Retrying
// has a file to go back to; in the other modes the loop is skipped and the count alone decides the
// result.
bool PreferencesStore::flush(int waitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (mode_ == Mode::Retrying && !writeBack(100) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  size_t n = unsavedCount();
  if (n == 0) return true;
  // Tells close() not to spend the exit wait a second time.
  savesFailed_ = true;
  // The same count was already logged; the caller still learns of the failure.
  if (n == reportedUnsaved_) return false;
  reportedUnsaved_ = n;
  log::error("Preferences: {} saved value(s) of this run could not be written to \"{}\"{}; they are lost when it ends", n,
             path_.string(), otherInstance_ ? " (another instance holds it)" : "");
  return false;
}

bool PreferencesStore::lockDataFolder(const fs::path& path) {
  fs::path lock = path.string() + ".lock";
  // O_CLOEXEC keeps programs started by this one from inheriting the descriptor and holding the
  // lock after this process has ended.
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    log::warn("Preferences: cannot create the lock file \"{}\" ({}); running without the one-instance guard",
              lock.string(), std::strerror(errno));
    return true;
  }
  // The lock belongs to the open descriptor, not to the file's existence, so a ".lock" file left
  // by a crash blocks nobody. LOCK_NB makes a held lock fail at once instead of waiting.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  ::close(lockFd_);
  lockFd_ = -1;
  return false;
}

// Takes a snapshot of the other instance's file, so later changes there are not seen here. file_
// stays null, which means changes are counted as unsaved but not written back.
void PreferencesStore::openReadOnlyCopy(const fs::path& path) {
  sqlite3* ro = nullptr;
  if (sqlite3_open_v2(path.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand out a connection even when opening fails, and it has to be closed as well.
    if (ro) sqlite3_close_v2(ro);
    ro = nullptr;
  }
  if (ro) sqlite3_busy_timeout(ro, kBusyMs);
  startMemoryFallback(ro);
  if (ro) sqlite3_close_v2(ro);
}

void PreferencesStore::finalizeStatements() {
  if (cache_) cache_->answers.clear();  // another database follows
  // Null pointers are how the other methods see that no statement is ready.
  for (sqlite3_stmt** st : {&get_, &set_, &erase_, &eraseAll_}) {
    if (*st) sqlite3_finalize(*st);
    *st = nullptr;
  }
}

// All four or none: a failure also releases those already prepared, so testing one pointer is
// enough to know about the set.
bool PreferencesStore::prepareStatements() {
  struct { sqlite3_stmt** st; const char* sql; } list[] = {
      {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&set_, kUpsert},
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

// Damaged lets open() move the file aside and rebuild it, while Unusable leaves it where it is. On
// failure db_ can still hold a connection, which open() closes.
PreferencesStore::OpenResult PreferencesStore::tryOpenFile(const fs::path& path, std::string& why) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::Unusable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMs);

  // SQLite reads nothing until asked; the check is the first read, so "not a database" shows here.
  std::string answer;
  // The full check, not quick_check: a key index that disagrees with its table passes quick_check, and
  // every lookup through it would then read "no entry" (a wallet read as 0 and saved over). A saved
  // game is a few hundred rows; the check takes milliseconds.
  rc = runStatement(db_, "PRAGMA integrity_check", &answer);
  if (isDamageCode(rc)) {
    why = sqlite3_errstr(rc);
    return OpenResult::Damaged;
  }
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return OpenResult::Unusable;
  }
  // A sound database answers with the single row "ok"; otherwise the first row describes a
  // problem.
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
  // No columns means there is no such table yet, as in a new file, and createSchema adds it below.
  if (!columns.empty() && columns != std::vector<std::string>{"key", "kind", "value"}) {
    why = "the prefs table has an unexpected layout";
    return OpenResult::Damaged;
  }

  // SQLite opens a write-protected file read-only even when asked for read and write, so opening
  // alone does not show this.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Unusable;
  }
  std::string journal;
  // Switching to WAL changes the database header, so the damage, layout and read-only checks come
  // before it.
  runStatement(db_, "PRAGMA journal_mode=WAL", &journal);
  // Under WAL, FULL syncs the log at each commit, so a committed value survives a power loss.
  runStatement(db_, "PRAGMA synchronous=FULL");
  if (!createSchema(why)) return isDamageCode(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unusable;
  if (!prepareStatements()) {
    why = sqlite3_errmsg(db_);
    return OpenResult::Unusable;
  }
  return OpenResult::Ok;
}

// True means that values go to the file, including a fresh one made after damage. False still
// normally leaves a working store in memory.
bool PreferencesStore::open(const fs::path& path) {
  // Also needed to reopen the same path: a second flock through a new descriptor conflicts with
  // the first even within one process.
  close();
  path_ = path;
  movedAside_.clear();
  otherInstance_ = false;
  savesFailed_ = false;
  reportedUnsaved_ = 0;

  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    log::error("Preferences: cannot create the folder \"{}\" ({}); saved data is kept in memory for this run",
               path.parent_path().string(), ec.message());
    startMemoryFallback(nullptr);
    return false;
  }

  // Comes before the database is opened, so an instance that fails to get the lock does not start
  // repairing the file.
  if (!lockDataFolder(path)) {
    otherInstance_ = true;
    log::error("Preferences: another running instance is using \"{}\"; this one reads the saved game but keeps its "
               "changes in memory, and they are not saved", path.string());
    openReadOnlyCopy(path);
    return false;
  }

  std::string why;
  OpenResult r = tryOpenFile(path, why);
  if (r == OpenResult::Damaged) {
    finalizeStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    int64_t total = -1;
    // Rows are read before the move because salvage opens the file by its original path; until
    // restore() they exist only in this vector.
    std::vector<SalvagedRow> rows = salvage(path, total);
    fs::path aside;
    std::string moveWhy;
    if (!moveAside(path, aside, moveWhy)) {
      log::error("Preferences: \"{}\" is damaged ({}) and could not be moved aside ({}); it is left untouched "
                 "and saved data is kept in memory for this run", path.string(), why, moveWhy);
      startMemoryFallback(nullptr);
      return false;
    }
    movedAside_ = aside;
    std::string damage = why;
    why.clear();
    // The path is free now, so this creates an empty database.
    r = tryOpenFile(path, why);
    size_t kept = r == OpenResult::Ok ? restore(rows) : 0;
    // With 10 rows counted and 8 restored this says "2"; a total of -1 means the rows could not be
    // counted.
    std::string lost = total < 0 ? "an unknown number" : std::to_string(std::max<int64_t>(0, total - int64_t(kept)));
    log::error("Preferences: \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store with the {} "
               "entries that still read ({} lost)", path.string(), damage, aside.string(), kept, lost);
  }
  if (r != OpenResult::Ok) {
    log::error("Preferences: cannot use \"{}\" ({}); the file is left untouched and saved data is kept in memory "
               "for this run", path.string(), why);
    // The connection is held aside because startMemoryFallback fills db_ with a new one and may
    // need this one as its source. An unusable file is copied if it can be read; a damaged one is
    // not.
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
  // Joined to an empty folder, the file name would point into the working directory.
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
  // Replaces the MemoryFallback mode set just before. In Mode::Memory changes are not collected as
  // pending, so closing does not report lost values.
  mode_ = Mode::Memory;
}

// Replaces db_ with a memory database, filled from copyFrom when one is given. The caller keeps
// ownership of copyFrom and must leave it open during the call. A caller that wants another mode
// sets it afterwards.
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
      // -1 copies all pages in one step. A copy that fails or has a different layout shows up when
      // the statements are prepared below.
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

// Returns false both for a missing key and for a failed query.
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
    // Any other stored number is read as an integer.
    out.kind = kind == 1 ? Kind::Float : kind == 2 ? Kind::Text : Kind::Int;
    out.isNull = sqlite3_column_type(get_, 1) == SQLITE_NULL;
    switch (out.kind) {
      case Kind::Int: out.i = sqlite3_column_int64(get_, 1); break;
      case Kind::Float: out.f = sqlite3_column_double(get_, 1); break;
      case Kind::Text: {
        const unsigned char* t = sqlite3_column_text(get_, 1);
        // The byte count is asked for after the text, as SQLite requires, and keeps zero bytes
        // inside the value.
        out.s.assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(get_, 1)));
        break;
      }
    }
  } else if (rc != SQLITE_DONE) {
    log::error("Preferences: reading \"{}\" failed: {}", key, sqlite3_errmsg(db_));
  }
  // Misses are remembered too, but errors are not, so the next read asks the database again.
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) cache_->answers.insert_or_assign(std::string(key), ReadCache::Answer{found, out});
  // Without the reset the SELECT would keep its read transaction open.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return found;
}

// Values out of range are clamped, so a stored 3000000000 reads as 2147483647. Floats are cut
// toward zero, -2.7 giving -2, and are compared as doubles first because converting one outside
// int's range is undefined. Text is not parsed and gives the default.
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
    // A float holds 24 significant bits, so large integers are rounded: 16777217 reads as
    // 16777216.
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

// value must point to an int, a float or a string_view, matching kind, since the casts below trust
// it.
void PreferencesStore::write(std::string_view key, Kind kind, const void* value) {
  // Done before the outcome is known, so a failed write cannot leave a stale answer either.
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
    // SQLite stores NaN as NULL, so such a value reads back as the caller's default although the
    // key exists.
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
  if (rc == SQLITE_DONE) {
    // Inside a batch the value is not committed yet; the copy in the log lets it be written again
    // if the transaction is lost.
    if (batchOpen_) {
      BatchWrite w{std::string(key), kind, false, 0, 0, {}};
      if (kind == Kind::Int) w.i = *static_cast<const int*>(value);
      else if (kind == Kind::Float) w.f = *static_cast<const float*>(value);
      else w.s = std::string(*static_cast<const std::string_view*>(value));
      batchLog_.push_back(std::move(w));
    }
    changed(key);
    return;
  }
  if (mode_ != Mode::File) {
    log::error("Preferences: writing \"{}\" failed: {}", key, sqlite3_errstr(rc));
    return;
  }
  log::error("Preferences: writing \"{}\" to \"{}\" failed ({}); saved data is kept in memory and written back "
             "when the file accepts it again", key, path_.string(), sqlite3_errstr(rc));
  // The rollback must come before startRetrying, which copies the file as committed and later
  // begins a new transaction on this same connection. The earlier writes of the batch are then
  // replayed, and last the one that failed.
  const auto undone = takeBatch();
  startRetrying();
  replay(undone);
  write(key, kind, value);
}

void PreferencesStore::beginBatch() {
  // Batches nest, and only the outermost call opens a transaction.
  if (batchDepth_++ > 0) return;
  batchLog_.clear();
  // IMMEDIATE takes the write lock now, so a conflict shows here and not halfway through the
  // batch. If it fails, or the store is in memory, each write is committed on its own.
  batchOpen_ = mode_ == Mode::File && db_ && runStatement(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
}

void PreferencesStore::endBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  // Also false when a failed write has already ended the batch and moved its values to memory.
  if (!batchOpen_) return;
  batchOpen_ = false;
  const int rc = runStatement(db_, "COMMIT");
  if (rc == SQLITE_OK) {
    batchLog_.clear();
    return;
  }
  log::error("Preferences: saving {} values together in \"{}\" failed ({}); they are kept in memory and written "
             "back when the file accepts them again", batchLog_.size(), path_.string(), sqlite3_errstr(rc));
  // Set again because takeBatch hands over nothing while it is false.
  batchOpen_ = true;
  const auto undone = takeBatch();
  startRetrying();
  replay(undone);
}

// Rolls the file's transaction back and hands over what the batch wrote, to be written again into the
// store that follows (startRetrying's memory copy of the file as it now reads, written back later).
std::vector<PreferencesStore::BatchWrite> PreferencesStore::takeBatch() {
  if (!batchOpen_) return {};
  batchOpen_ = false;
  runStatement(db_, "ROLLBACK");
  std::vector<BatchWrite> log = std::move(batchLog_);
  batchLog_.clear();
  return log;
}

// Keeps the original order, so the last write to a key wins. Going through the setters makes
// changed() record the keys for writing back.
void PreferencesStore::replay(const std::vector<BatchWrite>& log) {
  for (const BatchWrite& w : log) {
    if (w.erase) erase(w.key);
    else if (w.kind == Kind::Int) setInt(w.key, w.i);
    else if (w.kind == Kind::Float) setFloat(w.key, w.f);
    else setString(w.key, w.s);
  }
}

// The file stopped taking writes (disk full, permissions, a lock held elsewhere): carry on in memory with
// everything read so far, keeping the file's connection to write the changes back later.
void PreferencesStore::startRetrying() {
  sqlite3* file = db_;
  // Also drops cached answers, which may come from a batch just rolled back.
  finalizeStatements();
  db_ = nullptr;
  startMemoryFallback(file);
  file_ = file;
  // The memory copy was just taken from the file, so nothing differs yet.
  pending_.clear();
  pendingEraseAll_ = false;
  // Set after startMemoryFallback, which leaves the mode at MemoryFallback.
  mode_ = Mode::Retrying;
  nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
}

void PreferencesStore::changed(std::string_view key) {
  if (mode_ != Mode::Retrying && mode_ != Mode::MemoryFallback) return;
  pending_.emplace(key);
  // Retries are driven by writes, at most about one a second, and with a busy wait of 0 so that
  // the caller is not held up. A success replaces db_ and all statements, so callers must not use
  // a statement after changed().
  if (mode_ == Mode::Retrying && std::chrono::steady_clock::now() >= nextRetry_) writeBack(0);
}

// Moves the pending changes into the file as one transaction, so a failure leaves both the file
// and the pending set as they were. Outside Mode::Retrying there is nothing to do, which counts as
// success.
bool PreferencesStore::writeBack(int busyMs) {
  if (mode_ != Mode::Retrying || !file_) return mode_ != Mode::Retrying;
  sqlite3_busy_timeout(file_, busyMs);
  bool ok = runStatement(file_, "BEGIN IMMEDIATE") == SQLITE_OK;
  if (!ok) {
    nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
    return false;
  }
  // Erasing has to come before the values go in, or it would remove them again.
  if (pendingEraseAll_) ok = runStatement(file_, "DELETE FROM prefs") == SQLITE_OK;
  // After an erase-all every key still in memory goes back; otherwise only the changed ones.
  std::set<std::string, std::less<>> keys = pending_;
  if (pendingEraseAll_) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs", -1, &all, nullptr) == SQLITE_OK)
      while (sqlite3_step(all) == SQLITE_ROW) keys.emplace(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
    sqlite3_finalize(all);
  }
  sqlite3_stmt* up = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(file_, kUpsert, -1, &up, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(file_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
  size_t written = 0;
  for (auto it = keys.begin(); ok && it != keys.end(); ++it) {
    // Uses the statement and not read(), so the stored value can be passed on with its exact type,
    // NULL included.
    bindKey(get_, *it);
    if (sqlite3_step(get_) == SQLITE_ROW) {
      bindKey(up, *it);
      sqlite3_bind_value(up, 2, sqlite3_column_value(get_, 0));
      sqlite3_bind_value(up, 3, sqlite3_column_value(get_, 1));
      ok = sqlite3_step(up) == SQLITE_DONE;
      sqlite3_reset(up);
    } else {
      // A changed key that is no longer in memory was erased, so it is erased in the file too.
      bindKey(del, *it);
      ok = sqlite3_step(del) == SQLITE_DONE;
      sqlite3_reset(del);
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    ++written;
  }
  sqlite3_finalize(up);
  sqlite3_finalize(del);
  if (ok) ok = runStatement(file_, "COMMIT") == SQLITE_OK;
  if (!ok) {
    // Also follows a failed COMMIT, which can leave the transaction open and would make the next
    // BEGIN fail.
    runStatement(file_, "ROLLBACK");
    nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
    return false;
  }
  // The file has everything: use it again.
  finalizeStatements();
  sqlite3_close_v2(db_);
  db_ = file_;
  file_ = nullptr;
  // Puts back the normal wait in place of the short one used for retrying.
  sqlite3_busy_timeout(db_, kBusyMs);
  pending_.clear();
  pendingEraseAll_ = false;
  mode_ = Mode::File;
  if (!prepareStatements()) {
    log::error("Preferences: \"{}\" took the saved values back but cannot be used further", path_.string());
    sqlite3* file = db_;
    db_ = nullptr;
    // Goes on in memory with a copy of the file. No file connection is kept this time, so there
    // are no further retries.
    startMemoryFallback(file);
    sqlite3_close_v2(file);
    return false;
  }
  log::info("Preferences: \"{}\" accepts writes again; wrote back {} value(s) kept in memory", path_.string(), written);
  return true;
}

void PreferencesStore::setInt(std::string_view key, int value) { write(key, Kind::Int, &value); }
void PreferencesStore::setFloat(std::string_view key, float value) { write(key, Kind::Float, &value); }
void PreferencesStore::setString(std::string_view key, std::string_view value) { write(key, Kind::Text, &value); }

void PreferencesStore::erase(std::string_view key) {
  if (cache_) cache_->forget(key);
  // Without an open store there is nothing to erase; unlike write(), this does not start one.
  if (!erase_) return;
  bindKey(erase_, key);
  int rc = sqlite3_step(erase_);
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(erase_);
  // SQLite reports DONE even if no row had the key.
  if (rc == SQLITE_DONE) {
    if (batchOpen_) batchLog_.push_back(BatchWrite{std::string(key), Kind::Int, true, 0, 0, {}});
    changed(key);
  } else if (mode_ == Mode::File) {
    log::error("Preferences: erasing \"{}\" in \"{}\" failed ({}); kept in memory and written back later", key,
               path_.string(), sqlite3_errstr(rc));
    // Same order as in write(): roll back, switch to memory, replay, then repeat the failed call.
    const auto undone = takeBatch();
    startRetrying();
    replay(undone);
    erase(key);
  } else {
    log::error("Preferences: erasing \"{}\" failed: {}", key, sqlite3_errstr(rc));
  }
}

void PreferencesStore::eraseAll() {
  if (cache_) cache_->answers.clear();
  if (!eraseAll_) return;
  int rc = sqlite3_step(eraseAll_);
  sqlite3_reset(eraseAll_);
  if (rc == SQLITE_DONE) {
    if (mode_ == Mode::Retrying || mode_ == Mode::MemoryFallback) {
      // The erase replaces all earlier changes: with two keys pending, the unsaved count drops to
      // 1.
      pending_.clear();
      pendingEraseAll_ = true;
    }
  } else if (mode_ == Mode::File) {
    log::error("Preferences: erasing all entries in \"{}\" failed ({}); kept in memory and written back later",
               path_.string(), sqlite3_errstr(rc));
    startRetrying();
    eraseAll();
  } else {
    log::error("Preferences: erasing all entries failed: {}", sqlite3_errstr(rc));
  }
}

// Reads what it can through its own read-only connection. total receives the best known number of
// rows, or -1 when nothing tells.
std::vector<PreferencesStore::SalvagedRow> PreferencesStore::salvage(const fs::path& path, int64_t& total) {
  std::vector<SalvagedRow> out;
  total = -1;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    if (db) sqlite3_close_v2(db);
    return out;
  }
  std::set<std::string, std::less<>> seen;  // rows of the wrong shape count as lost
  std::set<int64_t> rows;  // a row met again through a damaged index keeps the key its table gave it
  // Several routes through the b-trees (the table both ways, the key index both ways): one broken page
  // then loses only the rows it held.
  const char* routes[] = {
      "SELECT key, kind, value, rowid FROM prefs",
      "SELECT key, kind, value, rowid FROM prefs ORDER BY rowid DESC",
      "SELECT key, kind, value, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key",
      "SELECT key, kind, value, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key DESC",
  };
  for (const char* sql : routes) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      // A route that cannot be prepared, for example because the index is unreadable, is skipped
      // and the others still run.
      sqlite3_finalize(st);
      continue;
    }
    // The loop also ends at a damaged page; rows read before it are kept, and a later route may
    // reach those behind it.
    while (sqlite3_step(st) == SQLITE_ROW) {
      if (sqlite3_column_type(st, 0) != SQLITE_TEXT || !rows.insert(sqlite3_column_int64(st, 3)).second) continue;
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), size_t(sqlite3_column_bytes(st, 0)));
      if (seen.count(key)) continue;
      // Marked before the value is checked, so a row with a bad value adds to the total but not to
      // the rows returned.
      seen.insert(key);
      SalvagedRow row;
      row.key = std::move(key);
      row.kind = sqlite3_column_int(st, 1);
      row.type = sqlite3_column_type(st, 2);
      if (!validRow(row.kind, row.type)) continue;
      if (row.type == SQLITE_INTEGER) row.i = sqlite3_column_int64(st, 2);
      else if (row.type == SQLITE_FLOAT) row.f = sqlite3_column_double(st, 2);
      else if (row.type == SQLITE_TEXT)
        row.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), size_t(sqlite3_column_bytes(st, 2)));
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
  }
  // One query may count through the key index, the other must use the table; the larger answer is
  // taken because damage can hide rows from either.
  for (const char* sql : {"SELECT count(*) FROM prefs", "SELECT count(*) FROM prefs NOT INDEXED"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      total = std::max<int64_t>(total, sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
  }
  // If both counts fail but 7 keys were seen, the total is 7. With no count and no keys it stays
  // -1.
  if (total >= 0 || !seen.empty()) total = std::max<int64_t>(total, int64_t(seen.size()));
  sqlite3_close_v2(db);
  return out;
}

// Writes all rows in one transaction, which costs one sync instead of one for each row. It binds
// set_ directly because a salvaged row can hold NULL, which the setters do not offer.
size_t PreferencesStore::restore(const std::vector<SalvagedRow>& rows) {
  if (cache_) cache_->answers.clear();  // the rows go in behind write()
  if (rows.empty() || !set_) return 0;
  runStatement(db_, "BEGIN");
  size_t kept = 0;
  for (const auto& r : rows) {
    bindKey(set_, r.key);
    sqlite3_bind_int(set_, 2, r.kind);
    if (r.type == SQLITE_INTEGER) sqlite3_bind_int64(set_, 3, r.i);
    else if (r.type == SQLITE_FLOAT) sqlite3_bind_double(set_, 3, r.f);
    else if (r.type == SQLITE_TEXT) sqlite3_bind_text(set_, 3, r.s.data(), int(r.s.size()), SQLITE_STATIC);
    else sqlite3_bind_null(set_, 3);
    // A row that fails is left out and the rest continue; open() then counts it as lost.
    if (sqlite3_step(set_) == SQLITE_DONE) ++kept;
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
  }
  // Without the commit none of the rows are in the file, so none count as kept.
  if (runStatement(db_, "COMMIT") != SQLITE_OK) {
    runStatement(db_, "ROLLBACK");
    return 0;
  }
  return kept;
}

}  // namespace dl
