/*
 * Holds the bodies for the state machine value and the input assets, and registers these and the
 * quiet values by field and method name. Input flows from MovementSetup through its axis and
 * button assets into two static sources that all instances share. While a source is unset, reads
 * through it give 0 or false. State changes go through SetStateTo, which runs the exit lists
 * before the store and the change lists after it.
 */
#include <fmt/format.h>

#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/InputVariables.h"
#include "game/HelperScripts/Values/MiscVariables.h"
#include "game/HelperScripts/Values/StateMachineVariable.h"

namespace dl {

// Five fixed decimals: the identity rotation prints as (0.00000, 0.00000, 0.00000, 1.00000).
std::string QuaternionVariable::toString() const {
  return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", value.x, value.y, value.z, value.w);
}

void StateMachineVariable::SetStateTo(eSMState newState) {
  // The exit lists run before currentState is overwritten, so a subscriber that reads the asset
  // there still finds the state being left.
  eSMState old = currentState;
  OnStateExit.invoke(old);
  OnStateExitCallbacks.invoke(old);
  currentState = newState;
  OnStateChange.invoke(newState);
  OnStateChangeCallbacks.invoke(newState);
}

std::function<float(const std::string&)> AxisVariable::rawAxisSource;
std::function<bool(int, KeyPhase)> MovementSetup::keySource;

// The test is needed because calling an empty std::function throws std::bad_function_call.
float AxisVariable::GetRawAxis() const { return rawAxisSource ? rawAxisSource(axisName) : 0.0f; }

// The vertical flag comes first, though x holds the horizontal axis: (true, false) with a vertical
// reading of 1 gives (0, 1, 0). A null axis asset counts as 0. The result is not normalised, so
// both axes at 1 give a length of about 1.41.
Vec3 MovementSetup::GetMovementVector2D(bool readVertical, bool readHorizontal) const {
  float h = readHorizontal && horizontal ? horizontal->GetRawAxis() : 0.0f;
  float v = readVertical && vertical ? vertical->GetRawAxis() : 0.0f;
  return {h, v, 0};
}

bool MovementSetup::key(const ButtonVariable* b, KeyPhase phase) {
  if (!b || !keySource) return false;
  // The keyboard code is asked only when the joystick code gives false.
  return keySource(b->GetButton(true), phase) || keySource(b->GetButton(false), phase);
}
bool MovementSetup::isActionButtonDown() const { return key(actionButton, KeyPhase::Held); }
bool MovementSetup::isActionButtonUp() const { return key(actionButton, KeyPhase::Released); }
bool MovementSetup::isAttackButtonDown() const { return key(attackButton, KeyPhase::Pressed); }

DL_REGISTER_TYPE(SpriteVariable, Asset) {
  t.field("value", &SpriteVariable::value);
  t.method("SetValue", &SpriteVariable::SetValue);
}
DL_REGISTER_TYPE(QuaternionVariable, Asset) { t.field("value", &QuaternionVariable::value); }
DL_REGISTER_TYPE(LayerMaskVariable, Asset) { t.field("value", &LayerMaskVariable::value); }
DL_REGISTER_TYPE(StateVariable, Asset) {
  t.field("stateName", &StateVariable::stateName);
  t.field("description", &StateVariable::description);
}
DL_REGISTER_TYPE(PreExportInfoSO, Asset) { t.field("enviroment", &PreExportInfoSO::enviroment); }
// The two Callbacks lists are filled at run time and are not registered here.
DL_REGISTER_TYPE(StateMachineVariable, Asset) {
  t.field("currentState", &StateMachineVariable::currentState);
  t.field("OnStateChange", &StateMachineVariable::OnStateChange);
  t.field("OnStateExit", &StateMachineVariable::OnStateExit);
  t.method("SetStateTo", &StateMachineVariable::SetStateTo);
}
DL_REGISTER_TYPE(AxisVariable, Asset) { t.field("axisName", &AxisVariable::axisName); }
DL_REGISTER_TYPE(ButtonVariable, Asset) {
  t.field("buttonKeyboardName", &ButtonVariable::buttonKeyboardName);
  t.field("buttonJoystickName", &ButtonVariable::buttonJoystickName);
  t.field("buttonDescription", &ButtonVariable::buttonDescription);
}
DL_REGISTER_TYPE(MovementSetup, Asset) {
  t.field("horizontal", &MovementSetup::horizontal);
  t.field("vertical", &MovementSetup::vertical);
  t.field("actionButton", &MovementSetup::actionButton);
  t.field("attackButton", &MovementSetup::attackButton);
}

}  // namespace dl
