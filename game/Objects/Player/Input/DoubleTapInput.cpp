/*
 * Turns presses reported by InputManager into a double-tap event, using a countdown that the first
 * press starts.
 */
#include "game/Objects/Player/Input/DoubleTapInput.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Player/Input/InputManager.h"

namespace dl {

void DoubleTapInput::update() {
  if (!isActive) return;
  if (firstTouch) {
    // Time is taken off before the press is read, so a press in the frame where the window runs
    // out counts as a new first one.
    timer -= time().deltaTime;
    if (timer < 0) firstTouch = false;
  }
  if (!InputManager::InputExistsDown()) return;
  if (firstTouch && timer > 0) {
    // The window is closed before the event goes out, so listeners already see the reset state.
    timer = -1;
    firstTouch = false;
    OnDoubleTap.invoke();
  } else {
    firstTouch = true;
    timer = doubleTapWaitTime;
  }
}

DL_REGISTER_TYPE(DoubleTapInput, Component) {
  t.field("doubleTapWaitTime", &DoubleTapInput::doubleTapWaitTime);
  t.field("OnDoubleTap", &DoubleTapInput::OnDoubleTap);
  t.field("timer", &DoubleTapInput::timer);
  t.field("firstTouch", &DoubleTapInput::firstTouch);
  t.field("isActive", &DoubleTapInput::isActive);
  t.method("ToggleDoubleTap", &DoubleTapInput::ToggleDoubleTap);
}

}  // namespace dl
