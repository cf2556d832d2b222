#pragma once
// A clickable control: clicks when the pointer is released over the button it was pressed on. The
// target image shows the normal, pressed or disabled colour (multiplied into its fill and outline). A
// button that cannot be pressed also dims every text and picture under it (not those of a control
// nested inside it), so it reads as off at a glance. On a click: the shared click sound hook, then the
// bound list "onClick", then the code list `clicked`.
#include <functional>

#include "engine/core/Callbacks.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace dl {

class Button : public Selectable {
 public:
  Handle<Image> targetGraphic;  // default: the Image on the same entity
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.55f, 0.55f, 0.6f, 0.45f};
  float pressedScale = 1;  // < 1: the pressed look also shrinks the button (1 = off)
  BoundEvent<> onClick;
  CallbackList<> clicked;

  // Played on every click of every button (the audio side installs it).
  static std::function<void()> clickSound;

  void click();  // as a user click, when interactable
  void SetInteractable(bool on) { interactable = on; }

  void pointerDown(Vec2 screen) override;
  void pointerUp(Vec2 screen, bool over) override;
  void pointerCancel() override;
  bool scriptClick() override;

 protected:
  void onCreate() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  void applyLook();
  void tintContents(Color c);
  bool scaled_ = false;
  Color contentTint_{1, 1, 1, 1};
  uint64_t tintedStructure_ = 0;  // the hierarchy version the contents were last tinted at
};

}  // namespace dl
