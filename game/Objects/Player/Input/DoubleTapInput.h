#pragma once
// Two presses in quick succession: the second must begin less than doubleTapWaitTime seconds of scaled
// time after the first. A third press after a double tap opens a new window. While switched off it
// counts no time; a half-finished double tap stays open until it is switched on again and runs out.
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class DoubleTapInput : public Component {
 public:
  float doubleTapWaitTime = 0.2f;
  BoundEvent<> OnDoubleTap;
  float timer = 0;
  bool firstTouch = false;  // a first press was seen and the window is open
  bool isActive = true;

  void ToggleDoubleTap(bool state) { isActive = state; }

 protected:
  void update() override;
};

}  // namespace dl
