#pragma once
// The UI side of input: the open canvases, hit-testing (UiHitTester), pointer routing to controls and
// keyboard text to the focused text field, and the size of the screen the UI is laid out for. One per
// engine (engine.system<UiSystem>()); canvases register themselves, and it is the engine's hit tester
// while any canvas is enabled. Its Ui stage hands the input module's pointer of the frame to the controls.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/input/UiHitTester.h"
#include "engine/ui/UiTypes.h"

namespace dl {

class Engine;

class Canvas;
class Entity;
class Selectable;
class TextInput;

class UiSystem : public UiHitTester {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Ui;
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void add(Canvas* c);
  void remove(Canvas* c);
  std::vector<Canvas*> canvases() const;  // ascending sorting order (draw order)

  // UiHitTester
  bool isOverInteractive(Vec2 screenPoint) const override;
  bool clickPath(const std::string& path) override;
  bool typeText(const std::string& utf8) override;
  bool typeKey(const std::string& key) override;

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

  // The window the UI is laid out for, in pixels (UiScreen reads it).
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void setScreenSize(int w, int h);

 private:
  void sortedCanvases(std::vector<Canvas*>& out) const;
  void takePointer(Engine& engine);
  Engine& engine_;
  bool watchingKeys_ = false;
  int screenW_ = 1080, screenH_ = 1920;  // the reference portrait screen until someone says otherwise
  std::vector<Handle<Canvas>> canvases_;
  mutable std::vector<Canvas*> scratch_;
  Handle<Selectable> pressed_;
  Handle<TextInput> focused_;
};


}  // namespace dl
