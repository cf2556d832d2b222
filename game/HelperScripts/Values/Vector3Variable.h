#pragma once
// A shared three-float vector; the change lists receive the new value.
#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class Vector3Variable : public Asset {
 public:
  Vec3 value;
  Vector3Event OnValueChanged;
  CallbackList<Vec3> OnValueChangedCallbacks;

  void SetValue(Vec3 v);
  operator Vec3() const { return value; }
  std::string toString() const override;
};

}  // namespace dl
