#pragma once
// Keyboard and joystick input assets of the value family. The touch game reads none of them; their
// platform reads go through the two seams below, which return "no input" unless a test or a keyboard
// front end sets them.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace dl {

class AxisVariable : public Asset {
 public:
  std::string axisName;

  // Raw value of the axis (-1..1, unsmoothed); 0 unless `rawAxisSource` is set.
  float GetRawAxis() const;
  static std::function<float(const std::string& axisName)> rawAxisSource;
};

class ButtonVariable : public Asset {
 public:
  int buttonKeyboardName = 0;  // key codes
  int buttonJoystickName = 0;
  std::string buttonDescription;

  int GetButton(bool joystick) const { return joystick ? buttonJoystickName : buttonKeyboardName; }
  const std::string& GetButtonDescription() const { return buttonDescription; }
};

enum class KeyPhase { Held, Pressed, Released };

class MovementSetup : public Asset {
 public:
  AxisVariable* horizontal = nullptr;
  AxisVariable* vertical = nullptr;
  ButtonVariable* actionButton = nullptr;
  ButtonVariable* attackButton = nullptr;

  // (raw horizontal or 0, raw vertical or 0, 0): an axis is read only when its flag is true.
  Vec3 GetMovementVector2D(bool vertical, bool horizontal) const;
  bool isActionButtonDown() const;  // either key held (joystick asked first)
  bool isActionButtonUp() const;    // either key released this frame
  bool isAttackButtonDown() const;  // either key pressed this frame

  // Key state by key code; false unless set.
  static std::function<bool(int keyCode, KeyPhase phase)> keySource;

 private:
  static bool key(const ButtonVariable* b, KeyPhase phase);
};

}  // namespace dl
