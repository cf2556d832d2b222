#pragma once
// Base of the controls that take the pointer (buttons, sliders, text fields): the interactable flag
// (combined with the fade groups above) and the pointer hooks the UI system calls.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Interactable itself, active and enabled, and every fade group above it interactable.
  bool isInteractable() const;
  bool isPressed() const { return pressed_; }

  // Pointer hooks (window pixels). up: `over` tells whether the pointer is still over this control.
  virtual void pointerDown(Vec2 screen) { pressed_ = true; }
  virtual void pointerDrag(Vec2 screen) {}
  virtual void pointerUp(Vec2 screen, bool over) { pressed_ = false; }
  virtual void pointerCancel() { pressed_ = false; }
  // Called when scripts click the control by path; false when it has no click.
  virtual bool scriptClick() { return false; }

 protected:
  void onDisable() override { pressed_ = false; }
  bool pressed_ = false;
};

}  // namespace dl
