#pragma once
// Persisted values: shared values written through to the preferences store under their `ID` key.
// Together they are the saved game. `value` is the copy made at this asset's last load or write; code
// that may run after another writer changed the same key reads `LatestValue()`.
//
// Every write stores first, then fires the change callbacks (even when the value did not change).
// Assets loaded from data fill an empty ID with their own name (not the float kind) and Load() at once.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class PlayerPrefIntVariable : public Asset {
 public:
  std::string ID;
  int value = 0;
  int defaultValue = 0;
  BoundEvent<> OnValueChanged;
  CallbackList<> OnValueChangedCallbacks;  // run-time registrations, after OnValueChanged

  void Load();
  void Save();
  void SetValue(int v);
  int LatestValue();
  void Add(int amount);
  void Reset();  // stores defaultValue (the entry is written, not deleted)
  operator int() const { return value; }
  std::string toString() const override { return std::to_string(value); }
  void onLoaded() override;
};

class PlayerPrefFloatVariable : public Asset {
 public:
  std::string ID;  // no default from the asset name for this kind
  float value = 0;
  float defaultValue = 0;
  CallbackList<> OnValueChanged;
  CallbackList<>& OnValueChangedCallbacks = OnValueChanged;  // same list, the family's common name

  void Load();
  void Save();
  void SetValue(float v);
  float LatestValue();
  operator float() const { return value; }
  std::string toString() const override;
  void onLoaded() override;
};

// Stored as an integer: 1 for true, 0 for false; any non-zero entry reads as true.
class PlayerPrefBoolVariable : public Asset {
 public:
  std::string ID;
  bool value = false;
  bool defaultValue = false;
  CallbackList<> OnValueChanged;
  CallbackList<>& OnValueChangedCallbacks = OnValueChanged;

  void Load();
  void Save();
  void SetValue(bool v);
  bool LatestValue();
  operator bool() const { return value; }
  std::string toString() const override { return value ? "True" : "False"; }
  void onLoaded() override;
};

class PlayerPrefStringVariable : public Asset {
 public:
  std::string ID;
  std::string value;
  std::string defaultValue;
  CallbackList<> OnValueChanged;
  CallbackList<>& OnValueChangedCallbacks = OnValueChanged;

  void Load();
  void Save();
  void SetValue(const std::string& v);
  std::string LatestValue();
  operator const std::string&() const { return value; }
  std::string toString() const override { return value; }
  void onLoaded() override;
};

}  // namespace dl
