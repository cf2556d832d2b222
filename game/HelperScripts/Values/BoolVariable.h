#pragma once
// A shared flag. SetValue fires the change lists with the new value; Inverse and Reset change the
// value silently (subscribers hear of it at the next SetValue).
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class BoolVariable : public Asset {
 public:
  bool defaultValue = false;
  bool value = false;
  BoolEvent OnValueChanged;
  std::string description;  // a note for designers
  CallbackList<bool> OnValueChangedCallbacks;

  void SetValue(bool v);
  void Inverse() { value = !value; }
  void Reset() { value = defaultValue; }
  operator bool() const { return value; }
  std::string toString() const override { return value ? "True" : "False"; }
};

}  // namespace dl
