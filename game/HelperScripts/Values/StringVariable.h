#pragma once
// A shared text (scene names, player-facing keys). The change lists receive the asset itself.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class StringVariable : public Asset {
 public:
  std::string value;
  StringVariableEvent OnValueChanged;
  CallbackList<StringVariable*> OnValueChangedCallbacks;

  void SetValue(const std::string& v);
  operator const std::string&() const { return value; }
  std::string toString() const override { return value; }
};

}  // namespace dl
