#pragma once
// A shared float. Every write stores, then fires the design-time list and the code callbacks,
// whether or not the value changed.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class FloatVariable : public Asset {
 public:
  float value = 0;
  BoundEvent<> OnValueChanged;
  CallbackList<> OnValueChangedCallbacks;  // run-time registrations, called after OnValueChanged

  void SetValue(float v);
  void Add(float v);
  operator float() const { return value; }
  std::string toString() const override;
};

}  // namespace dl
