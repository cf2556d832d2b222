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
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/Paths.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dl {

class PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.db";

  enum class Mode {
    Closed,          // nothing opened yet: reads give defaults, writes are dropped with an error
    File,            // backed by a database file
    Memory,          // openInMemory(): deliberately volatile (tests)
    MemoryFallback,  // the file could not be used; values last until exit (an error was logged)
  };

  PreferencesStore();
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // Opens (creating folders and file as needed) the database at `path`. A damaged file (not a database,
  // failing quick_check, or holding a different table layout) is renamed to
  // "<path>.damaged-<YYYYMMDD-HHMMSS>" with a logged error naming both paths, and a fresh store is
  // started. A file that cannot be opened or written (missing permissions, locked, unwritable folder) is
  // left untouched and the store runs in memory (MemoryFallback, keeping the values it could read).
  // Returns true when the store is backed by the file.
  bool open(const std::filesystem::path& path);
  // open(dataDir / kFileName); without a folder (logged) the store runs in memory.
  bool openDefault(const std::filesystem::path& dataDir);
  void openInMemory();
  void close();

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

 private:
  enum class Kind { Int = 0, Float = 1, Text = 2 };
  enum class OpenResult { Ok, Damaged, Unusable };
  struct Entry;
  struct ReadCache;

  OpenResult tryOpenFile(const std::filesystem::path& path, std::string& why);
  bool prepareStatements();
  bool createSchema(std::string& why);
  void finalizeStatements();
  void startMemoryFallback(sqlite3* copyFrom);
  bool read(std::string_view key, Entry& out) const;
  void write(std::string_view key, Kind kind, const void* value);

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
};

}  // namespace dl
