#pragma once
// The saved game: a durable key -> value store on SQLite holding integers, floats and texts.
// Every write is its own committed transaction (WAL journal, synchronous=FULL), so a crash or power
// cut loses nothing that a set* call returned from. Main thread only.
//
// Reading a key as another kind than it was written (kept simple, like a player would expect):
//   getInt  of a float entry truncates towards zero (clamped to the int range); of a text entry: the default.
//   getFloat of an int entry converts it; of a text entry: the default.
//   getString of an int or float entry: the default.
// A NaN float is stored as "no number" and reads back as the default.
// Reads are answered from memory once a key was read (this process is the file's only writer).
//
// One running instance holds a data folder: open() takes an exclusive lock on "<file>.lock" beside the
// database (released by the system when the process ends, however it ends). A second instance reads
// the saved game but keeps its own changes in memory (logged), so it never overwrites the first's.
//
// A write the file refuses (a lock held by another process, a full disk) is not lost: the store keeps
// every value in memory, retries the file at later writes (at most once a second) and at flush/close,
// and writes back what changed once the file accepts it again. flush() and close() report whether
// everything reached the file, so the application can exit non-zero when saves were lost.
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/core/Systems.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dl {

class PreferencesStore {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Preferences;
  static constexpr const char* kFileName = "preferences.db";

  enum class Mode {
    Closed,          // nothing opened yet: reads give defaults, writes are dropped with an error
    File,            // backed by a database file
    Memory,          // openInMemory(): deliberately volatile (tests)
    MemoryFallback,  // the file could not be used, or another instance holds it; values last until exit
    Retrying,        // the file refused a write; values are kept in memory and written back when it accepts
  };
  // How long flush() at exit keeps trying a file that refuses writes.
  static constexpr int kExitWaitMs = 3000;

  PreferencesStore();
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // Opens (creating folders and file as needed) the database at `path`. A damaged file (not a database,
  // failing integrity_check, or holding a different table layout) is renamed to
  // "<path>.damaged-<YYYYMMDD-HHMMSS>" with a logged error naming both paths, and a fresh store is
  // started. A file that cannot be opened or written (missing permissions, locked, unwritable folder) is
  // left untouched and the store runs in memory (MemoryFallback, keeping the values it could read).
  // Returns true when the store is backed by the file.
  bool open(const std::filesystem::path& path);
  // open(dataDir / kFileName); without a folder (logged) the store runs in memory.
  bool openDefault(const std::filesystem::path& dataDir);
  void openInMemory();
  // Writes back what the file has not taken yet (waiting up to `waitMs`). True when every value written
  // in this run is in the file (or the store is deliberately in memory).
  bool flush(int waitMs = kExitWaitMs);
  // flush(), then closes; returns flush()'s answer. Logs how many values were lost when it is false.
  bool close();
  // Values written in this run that the file does not hold (0 in File and Memory modes).
  size_t unsavedCount() const;
  // True once a close() or flush() found values it could not save.
  bool savesFailed() const { return savesFailed_; }
  // Another instance holds the data folder (this one keeps its changes in memory).
  bool heldByAnotherInstance() const { return otherInstance_; }

  Mode mode() const { return mode_; }
  bool isPersistent() const { return mode_ == Mode::File; }
  const std::filesystem::path& path() const { return path_; }
  // Where the last damaged file was moved to (empty when none was found).
  const std::filesystem::path& movedAsidePath() const { return movedAside_; }

  int getInt(std::string_view key, int def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void erase(std::string_view key);
  // Removes every entry (the "clear all data" debug option).
  void eraseAll();
  // Writes and erases between beginBatch() and endBatch() reach the file together or not at all (one
  // SQLite transaction): a crash in between keeps none of them. Batches nest; the outermost commits.
  // A batch the file refuses is kept in memory and written back like any refused write.
  void beginBatch();
  void endBatch();

 private:
  enum class Kind { Int = 0, Float = 1, Text = 2 };
  enum class OpenResult { Ok, Damaged, Unusable };
  struct Entry;
  struct ReadCache;

  struct SalvagedRow;
  OpenResult tryOpenFile(const std::filesystem::path& path, std::string& why);
  bool lockDataFolder(const std::filesystem::path& path);
  void openReadOnlyCopy(const std::filesystem::path& path);
  std::vector<SalvagedRow> salvage(const std::filesystem::path& path, int64_t& total);
  size_t restore(const std::vector<SalvagedRow>& rows);
  void startRetrying();
  void changed(std::string_view key);
  bool writeBack(int busyMs);
  bool prepareStatements();
  bool createSchema(std::string& why);
  void finalizeStatements();
  void startMemoryFallback(sqlite3* copyFrom);
  bool read(std::string_view key, Entry& out) const;
  void write(std::string_view key, Kind kind, const void* value);
  struct BatchWrite {
    std::string key;
    Kind kind;
    bool erase;
    int i;
    float f;
    std::string s;
  };
  std::vector<BatchWrite> takeBatch();
  void replay(const std::vector<BatchWrite>& log);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  Mode mode_ = Mode::Closed;
  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  // What was read, by key (found or not): game code asks for the same saved values every frame. Any
  // write, erase or change of database forgets the affected answers.
  mutable std::unique_ptr<ReadCache> cache_;
  int lockFd_ = -1;
  bool otherInstance_ = false;
  bool savesFailed_ = false;
  size_t reportedUnsaved_ = 0;
  // Retrying and MemoryFallback: keys written since the file stopped taking writes, and whether
  // everything was erased; MemoryFallback never writes them back.
  std::set<std::string, std::less<>> pending_;
  bool pendingEraseAll_ = false;
  sqlite3* file_ = nullptr;  // Retrying: the file's connection, kept for the write-back
  std::chrono::steady_clock::time_point nextRetry_{};
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // a transaction is open on the file
  std::vector<BatchWrite> batchLog_;
};

}  // namespace dl
