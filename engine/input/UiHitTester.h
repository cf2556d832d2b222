#pragma once
// The seam between input and the user interface: input asks whether a screen point is over an
// interactive element (so a press on a button is not a drag), and scripts click elements by path.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Systems.h"

namespace dl {

class Engine;

class UiHitTester {
 public:
  virtual ~UiHitTester() = default;
  // Screen point in window pixels (origin top-left).
  virtual bool isOverInteractive(Vec2 screenPoint) const = 0;
  // Clicks the element at an entity path ("Canvas/Pause/Button"); false when there is none or it is not interactable.
  virtual bool clickPath(const std::string& path) = 0;
  // Scripts typing: text into the focused text field, or a key ("enter", "escape", "backspace") on it.
  // False when no field is focused.
  virtual bool typeText(const std::string& utf8) { return false; }
  virtual bool typeKey(const std::string& key) { return false; }
};

// The engine's hit tester; nullptr means no interface is open (nothing is "over the UI").
struct UiHitTesting {
  static constexpr SystemSlot kSystemSlot = SystemSlot::HitTesting;
  UiHitTester* tester = nullptr;
};
void setUiHitTester(Engine& engine, UiHitTester* tester);
UiHitTester* uiHitTester(Engine& engine);

}  // namespace dl
