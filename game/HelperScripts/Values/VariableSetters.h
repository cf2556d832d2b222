#pragma once
// Components that write a fixed value into a shared value when a scene starts. Their writes fire the
// change lists like any other write.
#include "engine/core/Component.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/EntityVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"

namespace dl {

// Writes `setValue` each time its entity is enabled.
class BoolVariableSetter : public Component {
 public:
  BoolVariable* variable = nullptr;
  bool setValue = false;

 protected:
  void onEnable() override;
};

// Writes `value` once, when created; ResetVariable may also be bound to restore it later.
class FloatVariableSetter : public Component {
 public:
  FloatVariable* variable = nullptr;
  float value = 0;

  void ResetVariable();

 protected:
  void onCreate() override { ResetVariable(); }
};

// Publishes its own entity, once, when created.
class EntityVariableSetter : public Component {
 public:
  EntityVariable* entityVariable = nullptr;

 protected:
  void onCreate() override;
};

}  // namespace dl
