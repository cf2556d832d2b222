#pragma once
// The SQLite file a local service keeps its state in: <dir>/<file>, or memory when dir is empty. A
// file that cannot be opened or given its schema is damaged: it is set aside as "<file>.damaged" with a
// logged message naming `what`, and a fresh one is started; memory is the last resort. Null only when
// not even memory can be had.
#include <filesystem>

struct sqlite3;

namespace dl {

sqlite3* openServiceStore(const std::filesystem::path& dir, const char* file, const char* schema, const char* what);

}  // namespace dl
