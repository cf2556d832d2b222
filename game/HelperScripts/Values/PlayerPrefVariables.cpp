/*
 * Moves four kinds of value between an asset's value field and the preferences store of the
 * current engine. Load fills value from the store, or from defaultValue when the key has no entry,
 * and tells no subscriber. The setters change value and then call Save, the one step that both
 * writes and notifies. onLoaded runs the silent path once the key is settled. The store is looked
 * up on each Load and Save, so an engine must be current, and a store switched with setPrefs is
 * used from the next call on.
 */
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/PrefsAccess.h"

namespace dl {

// ---------------------------------------------------------------- int

void PlayerPrefIntVariable::Load() { value = prefs(Engine::current()).getInt(ID, defaultValue); }
// Writes whatever value holds now, so it also serves after a direct assignment to the field. The
// store is written before the lists run, so a subscriber that calls LatestValue() gets the new
// number.
void PlayerPrefIntVariable::Save() {
  prefs(Engine::current()).setInt(ID, value);
  OnValueChanged.invoke();
  OnValueChangedCallbacks.invoke();
}
void PlayerPrefIntVariable::SetValue(int v) { value = v; Save(); }
// Overwrites the local copy as well as returning it, and fires no callbacks even when the number
// differs from the old copy.
int PlayerPrefIntVariable::LatestValue() { Load(); return value; }
// Saturates at the int range (a wallet near the top stays at the top); below zero is allowed.
void PlayerPrefIntVariable::Add(int amount) {
  // The sum is formed in 64 bits because int overflow is undefined. With value 2147483600 and
  // amount 100 it is 2147483700, which is clamped to 2147483647. The starting point is the local
  // copy, so call LatestValue() first if another writer may have changed the key.
  int64_t sum = int64_t(value) + amount;
  value = int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  Save();
}
// Goes through Save, so subscribers are told of the reset too.
void PlayerPrefIntVariable::Reset() { value = defaultValue; Save(); }
void PlayerPrefIntVariable::onLoaded() {
  // The key must be filled in before Load, which reads under it. An asset named Coins with no ID
  // uses the key Coins, and two assets that end up with the same ID share one entry.
  if (ID.empty()) ID = name();
  Load();
}

// ---------------------------------------------------------------- float

void PlayerPrefFloatVariable::Load() { value = prefs(Engine::current()).getFloat(ID, defaultValue); }
// One invoke is enough here and in the bool and text kinds: OnValueChangedCallbacks is a reference
// to the same list, so invoking both names would call each subscriber twice.
void PlayerPrefFloatVariable::Save() {
  prefs(Engine::current()).setFloat(ID, value);
  OnValueChanged.invoke();
}
void PlayerPrefFloatVariable::SetValue(float v) { value = v; Save(); }
float PlayerPrefFloatVariable::LatestValue() { Load(); return value; }
std::string PlayerPrefFloatVariable::toString() const { return fmt::format("{}", value); }
void PlayerPrefFloatVariable::onLoaded() {
  // Only warns: ID stays as it is and Load still runs, so float assets without an ID share a
  // single entry.
  if (ID.empty()) log::warn("PlayerPrefFloatVariable {} has no ID; it is stored under the empty key", name());
  Load();
}

// ---------------------------------------------------------------- bool

void PlayerPrefBoolVariable::Load() { value = prefs(Engine::current()).getInt(ID, defaultValue ? 1 : 0) != 0; }
// Load turns the number back with a test against 0, so an entry of 2 also reads as true, and the
// next Save stores it as 1.
void PlayerPrefBoolVariable::Save() {
  prefs(Engine::current()).setInt(ID, value ? 1 : 0);
  OnValueChanged.invoke();
}
void PlayerPrefBoolVariable::SetValue(bool v) { value = v; Save(); }
bool PlayerPrefBoolVariable::LatestValue() { Load(); return value; }
void PlayerPrefBoolVariable::onLoaded() {
  if (ID.empty()) ID = name();
  Load();
}

// ---------------------------------------------------------------- text

void PlayerPrefStringVariable::Load() { value = prefs(Engine::current()).getString(ID, defaultValue); }
void PlayerPrefStringVariable::Save() {
  prefs(Engine::current()).setString(ID, value);
  OnValueChanged.invoke();
}
void PlayerPrefStringVariable::SetValue(const std::string& v) { value = v; Save(); }
std::string PlayerPrefStringVariable::LatestValue() { Load(); return value; }
void PlayerPrefStringVariable::onLoaded() {
  if (ID.empty()) ID = name();
  Load();
}

// ---------------------------------------------------------------- registry

DL_REGISTER_TYPE(PlayerPrefIntVariable, Asset) {
  t.field("ID", &PlayerPrefIntVariable::ID);
  t.field("value", &PlayerPrefIntVariable::value);
  t.field("defaultValue", &PlayerPrefIntVariable::defaultValue);
  // Registered for the int kind alone, where the event is a BoundEvent; in the other three kinds
  // it is a plain CallbackList.
  t.field("OnValueChanged", &PlayerPrefIntVariable::OnValueChanged);
  t.method("SetValue", &PlayerPrefIntVariable::SetValue);
  t.method("Add", &PlayerPrefIntVariable::Add);
  t.method("Reset", &PlayerPrefIntVariable::Reset);
  t.method("Load", &PlayerPrefIntVariable::Load);
  t.method("Save", &PlayerPrefIntVariable::Save);
}
DL_REGISTER_TYPE(PlayerPrefFloatVariable, Asset) {
  t.field("ID", &PlayerPrefFloatVariable::ID);
  t.field("value", &PlayerPrefFloatVariable::value);
  t.field("defaultValue", &PlayerPrefFloatVariable::defaultValue);
  t.method("SetValue", &PlayerPrefFloatVariable::SetValue);
  t.method("Load", &PlayerPrefFloatVariable::Load);
  t.method("Save", &PlayerPrefFloatVariable::Save);
}
DL_REGISTER_TYPE(PlayerPrefBoolVariable, Asset) {
  t.field("ID", &PlayerPrefBoolVariable::ID);
  t.field("value", &PlayerPrefBoolVariable::value);
  t.field("defaultValue", &PlayerPrefBoolVariable::defaultValue);
  t.method("SetValue", &PlayerPrefBoolVariable::SetValue);
  t.method("Load", &PlayerPrefBoolVariable::Load);
  t.method("Save", &PlayerPrefBoolVariable::Save);
}
DL_REGISTER_TYPE(PlayerPrefStringVariable, Asset) {
  t.field("ID", &PlayerPrefStringVariable::ID);
  t.field("value", &PlayerPrefStringVariable::value);
  t.field("defaultValue", &PlayerPrefStringVariable::defaultValue);
  t.method("SetValue", &PlayerPrefStringVariable::SetValue);
  t.method("Load", &PlayerPrefStringVariable::Load);
  t.method("Save", &PlayerPrefStringVariable::Save);
}

}  // namespace dl
