#pragma once
// A shared 32-bit int; writes fire the change lists every time.
#include <cstdint>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class IntVariable : public Asset {
 public:
  int32_t value = 0;
  BoundEvent<> OnValueChanged;
  CallbackList<> OnValueChangedCallbacks;

  void SetValue(int v);
  void Add(int v);
  operator int() const { return value; }
  std::string toString() const override;
};

}  // namespace dl
