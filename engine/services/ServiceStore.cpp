/*
 * Opens a service's SQLite store and creates its tables, trying the file, then a new file after
 * moving the old one aside, and last a database in memory, whose contents are lost when it is
 * closed.
 */
#include "engine/services/ServiceStore.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace dl {

namespace {
sqlite3* tryOpen(const std::string& where, const char* schema) {
  sqlite3* db = nullptr;
  if (sqlite3_open(where.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 200);
    return db;
  }
  // SQLite can hand back a handle even when opening fails, and it has to be closed all the same.
  if (db) sqlite3_close(db);
  return nullptr;
}
}  // namespace

sqlite3* openServiceStore(const std::filesystem::path& dir, const char* file, const char* schema, const char* what) {
  std::string where = ":memory:";
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    where = (dir / file).string();
  }
  if (sqlite3* db = tryOpen(where, schema)) return db;
  // Only this service's state is lost: the damaged file is kept aside and a new one started.
  log::error("The {} {} cannot be used; starting a new one", what, where);
  if (where != ":memory:") {
    std::error_code ec;
    std::filesystem::rename(where, where + ".damaged", ec);
    if (sqlite3* db = tryOpen(where, schema)) return db;
  }
  return tryOpen(":memory:", schema);
}

}  // namespace dl
