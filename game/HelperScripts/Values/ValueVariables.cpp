// The written-to shared values: store first, then fire the design-time list, then the code callbacks.
#include <fmt/format.h>

#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/EntityVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/StringVariable.h"
#include "game/HelperScripts/Values/Vector3Variable.h"

namespace dl {

// The lists carry no argument, so subscribers read the asset itself; that is why the store has to
// come before both invokes.
void FloatVariable::SetValue(float v) {
  value = v;
  OnValueChanged.invoke();
  OnValueChangedCallbacks.invoke();
}
// Going through SetValue makes an addition notify like any other write, even when v is 0.
void FloatVariable::Add(float v) { SetValue(value + v); }
// The {} format prints the shortest digits that read back as the same float, so 0.1f gives 0.1.
std::string FloatVariable::toString() const { return fmt::format("{}", value); }

// Same order as the float kind: a subscriber that reads value during either list finds the new
// number.
void IntVariable::SetValue(int v) {
  value = v;
  OnValueChanged.invoke();
  OnValueChangedCallbacks.invoke();
}
void IntVariable::Add(int v) { SetValue(value + v); }
std::string IntVariable::toString() const { return std::to_string(value); }

void BoolVariable::SetValue(bool v) {
  value = v;
  // Subscribers get the written flag as an argument, and value already equals it when the first
  // list starts.
  OnValueChanged.invoke(v);
  OnValueChangedCallbacks.invoke(v);
}

void StringVariable::SetValue(const std::string& v) {
  value = v;
  // Passes the asset rather than the text, so a subscriber reads value through the pointer and can
  // also tell which asset changed.
  OnValueChanged.invoke(this);
  OnValueChangedCallbacks.invoke(this);
}

void Vector3Variable::SetValue(Vec3 v) {
  value = v;
  OnValueChanged.invoke(v);
  OnValueChangedCallbacks.invoke(v);
}
// Prints (1.5, 0.25, -2.5) for that vector, with no fixed number of decimals, unlike
// QuaternionVariable.
std::string Vector3Variable::toString() const { return fmt::format("({}, {}, {})", value.x, value.y, value.z); }

void EntityVariable::SetValue(Entity* e) {
  // Null is a valid argument and clears the reference; both lists then receive nullptr, so
  // subscribers must check before using it.
  value.reset(e);
  OnValueChanged.invoke(e);
  OnValueChangedCallbacks.invoke(e);
}
std::string EntityVariable::toString() const {
  // The handle is resolved once and the result tested, because it gives null both when nothing was
  // set and when the entity has since been destroyed.
  Entity* e = value.get();
  return e ? e->name() : std::string();
}

// Any state may follow any other: no transition is checked here, so rules such as entering Pause
// only from Moving rest with the callers. Setting the current state again still notifies.
void GameStateVariable::SetValue(GameState v) {
  value = v;
  OnValueChanged.invoke();
  OnValueChangedCallbacks.invoke();
}

// The strings are the names the members are registered under, separate from the C++ identifiers.
// OnValueChangedCallbacks is left out here and in the types below, as it is filled by code at run
// time.
DL_REGISTER_TYPE(FloatVariable, Asset) {
  t.field("value", &FloatVariable::value);
  t.field("OnValueChanged", &FloatVariable::OnValueChanged);
  t.method("SetValue", &FloatVariable::SetValue);
  t.method("Add", &FloatVariable::Add);
}

DL_REGISTER_TYPE(IntVariable, Asset) {
  t.field("value", &IntVariable::value);
  t.field("OnValueChanged", &IntVariable::OnValueChanged);
  t.method("SetValue", &IntVariable::SetValue);
  t.method("Add", &IntVariable::Add);
}

DL_REGISTER_TYPE(GameStateVariable, Asset) {
  t.field("value", &GameStateVariable::value);
  t.field("OnValueChanged", &GameStateVariable::OnValueChanged);
  t.method("SetValue", &GameStateVariable::SetValue);
}

DL_REGISTER_TYPE(BoolVariable, Asset) {
  t.field("defaultValue", &BoolVariable::defaultValue);
  t.field("value", &BoolVariable::value);
  t.field("OnValueChanged", &BoolVariable::OnValueChanged);
  t.field("description", &BoolVariable::description);
  t.method("SetValue", &BoolVariable::SetValue);
  // Inverse and Reset can be reached by name like SetValue, but they skip the change lists.
  t.method("Inverse", &BoolVariable::Inverse);
  t.method("Reset", &BoolVariable::Reset);
}

DL_REGISTER_TYPE(StringVariable, Asset) {
  t.field("value", &StringVariable::value);
  t.field("OnValueChanged", &StringVariable::OnValueChanged);
  t.method("SetValue", &StringVariable::SetValue);
}

DL_REGISTER_TYPE(Vector3Variable, Asset) {
  t.field("value", &Vector3Variable::value);
  t.field("OnValueChanged", &Vector3Variable::OnValueChanged);
  t.method("SetValue", &Vector3Variable::SetValue);
}

DL_REGISTER_TYPE(EntityVariable, Asset) {
  t.field("value", &EntityVariable::value);
  t.field("OnValueChanged", &EntityVariable::OnValueChanged);
  t.method("SetValue", &EntityVariable::SetValue);
}

}  // namespace dl
