#include "game/Objects/Player/Input/InputManager.h"

#include "engine/input/InputModule.h"
#include "engine/input/UiHitTester.h"

namespace dl::InputManager {
namespace {

bool overUi(Vec2 p) {
  const UiHitTester* ui = uiHitTester();
  return ui && ui->isOverInteractive(p);
}

// The finger of this frame in the given phases and not over the user interface.
template <typename... P> bool fingerIn(const InputModule& in, P... phases) {
  if (in.touchCount() == 0) return false;
  const Touch& t = in.touches()[0];
  return ((t.phase == phases) || ...) && !overUi(t.position);
}

}  // namespace

bool InputExistsDown() {
  const InputModule* in = InputModule::active();
  if (!in) return false;
  if (fingerIn(*in, TouchPhase::Began)) return true;
  return in->getMouseButtonDown(0) && !overUi(in->mousePosition());
}

bool InputExistsMoved() {
  const InputModule* in = InputModule::active();
  return in && (in->getMouseButton(0) || fingerIn(*in, TouchPhase::Moved));
}

bool InputExistsUp() {
  const InputModule* in = InputModule::active();
  return in && (in->getMouseButtonUp(0) || fingerIn(*in, TouchPhase::Ended));
}

bool InputExistsContinuous() {
  const InputModule* in = InputModule::active();
  return in && (in->getMouseButton(0) || fingerIn(*in, TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary));
}

bool IsPressing() {
  const InputModule* in = InputModule::active();
  if (!in) return false;
  for (const Touch& t : in->touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return in->getMouseButton(0);
}

Vec3 GetInput(int id) {
  const InputModule* in = InputModule::active();
  if (!in) return {};
  if (id >= 0 && id < in->touchCount()) return Vec3(in->touches()[size_t(id)].position);
  return Vec3(in->mousePosition());
}

}  // namespace dl::InputManager
