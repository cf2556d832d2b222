#pragma once
// The preferences store as the persisted values see it: integers, floats and texts by key, with
// defaults. The game talks to `prefs(engine)`: the engine's preferences store (the SQLite file the
// app opens, in memory in tests), unless a test points it at a MemoryPrefs with `setPrefs(engine, &p)`.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include "engine/core/Engine.h"

namespace dl {

class PreferencesStore;

class PrefsAccess {
 public:
  virtual ~PrefsAccess() = default;
  virtual int getInt(std::string_view key, int def) const = 0;
  virtual float getFloat(std::string_view key, float def) const = 0;
  virtual std::string getString(std::string_view key, std::string_view def) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void eraseAll() = 0;
  // Writes between the two reach the saved game together or not at all (stores that can; nests).
  virtual void beginBatch() {}
  virtual void endBatch() {}
};

// beginBatch() for a scope.
class PrefsBatch {
 public:
  explicit PrefsBatch(PrefsAccess& p) : p_(p) { p_.beginBatch(); }
  ~PrefsBatch() { p_.endBatch(); }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;

 private:
  PrefsAccess& p_;
};

// Volatile store for tests and for runs without a saved game. Reading a key as another kind follows
// the SQLite store: int <-> float convert (float to int truncates), text and numbers give the default.
class MemoryPrefs : public PrefsAccess {
 public:
  int getInt(std::string_view key, int def) const override;
  float getFloat(std::string_view key, float def) const override;
  std::string getString(std::string_view key, std::string_view def) const override;
  void setInt(std::string_view key, int value) override { entries_[std::string(key)] = value; }
  void setFloat(std::string_view key, float value) override { entries_[std::string(key)] = value; }
  void setString(std::string_view key, std::string_view value) override { entries_[std::string(key)] = std::string(value); }
  bool hasKey(std::string_view key) const override { return entries_.count(std::string(key)) != 0; }
  void eraseAll() override { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, std::variant<int, float, std::string>> entries_;
};

// The game's view of the durable SQLite store (engine/platform/PreferencesStore.h).
class PreferencesStorePrefs : public PrefsAccess {
 public:
  explicit PreferencesStorePrefs(PreferencesStore& store) : store_(store) {}
  int getInt(std::string_view key, int def) const override;
  float getFloat(std::string_view key, float def) const override;
  std::string getString(std::string_view key, std::string_view def) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void eraseAll() override;
  void beginBatch() override;
  void endBatch() override;

 private:
  PreferencesStore& store_;
};

// The store every persisted value of an engine's run uses; setPrefs(engine, nullptr) returns to the
// engine's preferences store.
PrefsAccess& prefs(Engine& engine);
void setPrefs(Engine& engine, PrefsAccess* p);

}  // namespace dl
