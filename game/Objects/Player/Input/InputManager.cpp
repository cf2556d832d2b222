/*
 * Answers questions about pointer input for the current frame, treating the first touch and the
 * left mouse button alike. Each query starts from the active InputModule and gives false, or a
 * zero vector, when there is none. Touches pass through fingerIn, which rejects those over the
 * user interface by way of overUi.
 */
#include "game/Objects/Player/Input/InputManager.h"

#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/input/UiHitTester.h"

namespace dl::InputManager {
namespace {

// The planner asks several times a frame about the same point: one hit test per frame and point.
bool overUi(Vec2 p) {
  const UiHitTester* ui = uiHitTester(Engine::current());
  if (!ui) return false;
  static const UiHitTester* lastUi = nullptr;
  static int64_t lastFrame = -1;
  static Vec2 lastPoint;
  static bool lastAnswer = false;
  const Engine* e = Engine::currentOrNull();
  int64_t frame = e ? e->time().frameCount : -1;
  // The cached answer needs the same frame, tester and point; without an engine the frame is -1
  // and the test runs each time.
  if (frame >= 0 && frame == lastFrame && ui == lastUi && p == lastPoint) return lastAnswer;
  lastAnswer = ui->isOverInteractive(p);
  lastFrame = frame;
  lastUi = ui;
  lastPoint = p;
  return lastAnswer;
}

// The finger of this frame in the given phases and not over the user interface.
template <typename... P> bool fingerIn(const InputModule& in, P... phases) {
  if (in.touchCount() == 0) return false;
  const Touch& t = in.touches()[0];
  // The phase is compared first, so the hit test runs just for a touch that would otherwise count.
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
  // A held mouse button counts even when the pointer is still, and unlike in InputExistsDown it is
  // not tested against the user interface.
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
  // Looks at every finger, not just the first, and ignores the user interface.
  for (const Touch& t : in->touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return in->getMouseButton(0);
}

Vec3 GetInput(int id) {
  const InputModule* in = InputModule::active();
  if (!in) return {};
  // An id that matches no current touch, such as -1, falls through to the mouse position.
  if (id >= 0 && id < in->touchCount()) return Vec3(in->touches()[size_t(id)].position);
  return Vec3(in->mousePosition());
}

}  // namespace dl::InputManager
