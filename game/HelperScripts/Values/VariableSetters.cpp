/*
 * Puts a preset bool or float, or the component's own entity, into a shared variable through
 * SetValue, at creation or on enabling. Each write checks its pointer first; with none assigned,
 * it logs the entity's name and writes nothing.
 */
#include "game/HelperScripts/Values/VariableSetters.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void BoolVariableSetter::onEnable() {
  if (!variable) { log::warn("BoolVariableSetter on {} has no variable", entityName()); return; }
  variable->SetValue(setValue);
}

// Serves creation and bound events alike, so a later reset writes whatever `value` holds at that
// moment.
void FloatVariableSetter::ResetVariable() {
  if (!variable) { log::warn("FloatVariableSetter on {} has no variable", entityName()); return; }
  variable->SetValue(value);
}

void EntityVariableSetter::onCreate() {
  if (!entityVariable) { log::warn("EntityVariableSetter on {} has no entityVariable", entityName()); return; }
  entityVariable->SetValue(&entity());
}

DL_REGISTER_TYPE(BoolVariableSetter, Component) {
  t.field("variable", &BoolVariableSetter::variable);
  t.field("setValue", &BoolVariableSetter::setValue);
}
DL_REGISTER_TYPE(FloatVariableSetter, Component) {
  t.field("variable", &FloatVariableSetter::variable);
  t.field("value", &FloatVariableSetter::value);
  t.method("ResetVariable", &FloatVariableSetter::ResetVariable);
}
DL_REGISTER_TYPE(EntityVariableSetter, Component) {
  t.field("entityVariable", &EntityVariableSetter::entityVariable);
}

}  // namespace dl
