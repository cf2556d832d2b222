#pragma once
// On the pooled combo pop-up: each time the pop-up is enabled its text becomes "X" and the current
// combo ("X2" for a combo of 2).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"

namespace dl {

class FloatVariable;

class ComboLevelUpController : public Component {
 public:
  static constexpr const char* kPrefix = "X";

  FloatVariable* currentCombo = nullptr;
  Handle<WorldLabel> comboText;  // world-space text; default: the WorldLabel on this entity or below it

  void UpdateText();

 protected:
  void onEnable() override { UpdateText(); }
};

}  // namespace dl
