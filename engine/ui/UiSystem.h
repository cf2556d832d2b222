#pragma once
// The UI side of input: the open canvases, hit-testing (UiHitTester), pointer routing to controls and
// keyboard text to the focused text field. One per process; canvases register themselves, and it is
// installed as the input module's hit tester while any canvas is enabled.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/UiHitTester.h"
#include "engine/ui/UiTypes.h"

namespace dl {

class Canvas;
class Entity;
class Selectable;
class TextInput;

class UiSystem : public UiHitTester {
 public:
  static UiSystem& instance();

  void add(Canvas* c);
  void remove(Canvas* c);
  std::vector<Canvas*> canvases() const;  // ascending sorting order (draw order)

  // UiHitTester
  bool isOverInteractive(Vec2 screenPoint) const override;
  bool clickPath(const std::string& path) override;

  // The topmost raycast-target element under a point whose fade groups block hits, or nullptr.
  Entity* raycast(Vec2 screenPoint) const;
  // The control that a press at the point would reach (the hit element or its nearest ancestor control).
  Selectable* selectableAt(Vec2 screenPoint) const;

  void pointer(PointerPhase phase, Vec2 screenPoint);
  void text(const std::string& utf8);
  void key(UiKey k);

  TextInput* focused() const;
  void focus(TextInput* field);  // nullptr ends editing of the focused field
  Selectable* pressed() const;
  void reset();                  // forgets pressed and focused controls (tests)
  // Sets InputModule::uiPointer (unless someone else did) and watches SDL keyboard text; done once, when
  // the first canvas opens.
  static void installInputHooks();

 private:
  void sortedCanvases(std::vector<Canvas*>& out) const;
  std::vector<Handle<Canvas>> canvases_;
  mutable std::vector<Canvas*> scratch_;
  Handle<Selectable> pressed_;
  Handle<TextInput> focused_;
};

// The entry point the input module / app calls with window-pixel pointer events.
struct UiInput {
  static void pointer(PointerPhase phase, Vec2 screenPoint) { UiSystem::instance().pointer(phase, screenPoint); }
  static void text(const std::string& utf8) { UiSystem::instance().text(utf8); }
  static void key(UiKey k) { UiSystem::instance().key(k); }
};

}  // namespace dl
