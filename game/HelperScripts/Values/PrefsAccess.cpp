/*
 * Supplies the two stores behind PrefsAccess and picks which one an engine's persisted values use.
 * MemoryPrefs keeps typed entries in a map and converts between numbers on reading, while
 * PreferencesStorePrefs passes each call on to the engine's store. Each engine has its own
 * GamePrefs, and prefs() returns the installed override if there is one, otherwise the wrapped
 * store.
 */
#include "game/HelperScripts/Values/PrefsAccess.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/Services.h"

namespace dl {

int MemoryPrefs::getInt(std::string_view key, int def) const {
  auto it = entries_.find(std::string(key));
  if (it == entries_.end()) return def;
  // get_if gives null when the entry holds another type, so the kinds are tried in turn. A stored
  // 2.9 reads as 2 and -2.9 as -2.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
  return def;
}

float MemoryPrefs::getFloat(std::string_view key, float def) const {
  auto it = entries_.find(std::string(key));
  if (it == entries_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  // A float holds whole numbers exactly only up to 16777216, so larger ints may come back rounded.
  if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return def;
}

std::string MemoryPrefs::getString(std::string_view key, std::string_view def) const {
  auto it = entries_.find(std::string(key));
  if (it == entries_.end()) return std::string(def);
  // Numbers are not turned into text: a key holding the int 5 gives def.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(def);
}

int PreferencesStorePrefs::getInt(std::string_view key, int def) const { return store_.getInt(key, def); }
float PreferencesStorePrefs::getFloat(std::string_view key, float def) const { return store_.getFloat(key, def); }
std::string PreferencesStorePrefs::getString(std::string_view key, std::string_view def) const {
  return store_.getString(key, def);
}
void PreferencesStorePrefs::setInt(std::string_view key, int value) { store_.setInt(key, value); }
void PreferencesStorePrefs::setFloat(std::string_view key, float value) { store_.setFloat(key, value); }
void PreferencesStorePrefs::setString(std::string_view key, std::string_view value) { store_.setString(key, value); }
bool PreferencesStorePrefs::hasKey(std::string_view key) const { return store_.hasKey(key); }
void PreferencesStorePrefs::eraseAll() { store_.eraseAll(); }
// Batches are forwarded here, whereas MemoryPrefs inherits the empty versions and applies each
// write at once.
void PreferencesStorePrefs::beginBatch() { store_.beginBatch(); }
void PreferencesStorePrefs::endBatch() { store_.endBatch(); }

namespace {
// The game's view of an engine's preferences store.
struct GamePrefs {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Game;
  explicit GamePrefs(Engine& e) : store(preferences(e)) {}
  PreferencesStorePrefs store;
  PrefsAccess* installed = nullptr;
};
}  // namespace

PrefsAccess& prefs(Engine& engine) {
  // The override is checked on every call, so code should ask again rather than keep the returned
  // reference across a setPrefs.
  GamePrefs& g = engine.system<GamePrefs>();
  return g.installed ? *g.installed : g.store;
}

// The pointer is kept, not owned: p must outlive its use, or be replaced with nullptr before it is
// destroyed. Values already loaded keep their old copies until their next Load.
void setPrefs(Engine& engine, PrefsAccess* p) { engine.system<GamePrefs>().installed = p; }

}  // namespace dl
