/*
 * Writes the current combo on the pop-up's label.
 */
#include "game/Objects/Scoring/ComboLevelUpController.h"

#include <fmt/format.h>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/FloatVariable.h"

namespace dl {

void ComboLevelUpController::UpdateText() {
  if (!comboText.get()) comboText.reset(getComponentInChildren<WorldLabel>(true));
  WorldLabel* label = comboText.get();
  // Without a label or a combo value the old text stays as it is.
  if (!label || !currentCombo) return;
  label->SetText(fmt::format("{}{}", kPrefix, currentCombo->value));
}

DL_REGISTER_TYPE(ComboLevelUpController, Component) {
  t.field("currentCombo", &ComboLevelUpController::currentCombo);
  t.field("comboText", &ComboLevelUpController::comboText);
  t.method("UpdateText", &ComboLevelUpController::UpdateText);
}

}  // namespace dl
