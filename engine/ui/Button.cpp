#include "engine/ui/Button.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

std::function<void()> Button::clickSound;

void Button::onCreate() {
  if (!targetGraphic.get()) targetGraphic.reset(getComponent<Image>());
  applyLook();
}

void Button::applyLook() {
  Color c = normalColor;
  if (!isInteractable()) c = disabledColor;
  else if (pressed_) c = pressedColor;
  if (auto* img = targetGraphic.get()) img->setStateTint(c);
  bool wantScaled = pressed_ && pressedScale != 1 && isInteractable();
  if (wantScaled != scaled_) {
    Vec3 s = entity().localScale();
    float f = wantScaled ? pressedScale : 1 / pressedScale;
    entity().setLocalScale({s.x * f, s.y * f, s.z});
    scaled_ = wantScaled;
  }
}

void Button::lateUpdate() { applyLook(); }

void Button::onDisable() {
  pressed_ = false;
  applyLook();
}

void Button::pointerDown(Vec2) {
  pressed_ = true;
  applyLook();
}

void Button::pointerUp(Vec2, bool over) {
  pressed_ = false;
  applyLook();
  if (over && isInteractable()) click();
}

void Button::pointerCancel() {
  pressed_ = false;
  applyLook();
}

bool Button::scriptClick() {
  if (!isInteractable()) return false;
  click();
  return true;
}

void Button::click() {
  if (!isInteractable()) return;
  if (clickSound) {
    try { clickSound(); } catch (const std::exception& e) { log::error("Button click sound failed: {}", e.what()); }
  }
  onClick.invoke();
  clicked.invoke();
}

DL_REGISTER_TYPE(Button, Selectable) {
  t.field("targetGraphic", &Button::targetGraphic);
  t.field("normalColor", &Button::normalColor);
  t.field("pressedColor", &Button::pressedColor);
  t.field("disabledColor", &Button::disabledColor);
  t.field("pressedScale", &Button::pressedScale);
  t.field("onClick", &Button::onClick);
  t.method("Click", &Button::click);
  t.method("SetInteractable", &Button::SetInteractable);
}

}  // namespace dl
