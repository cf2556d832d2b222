/*
 * Turns pointer and script input into clicks and keeps the button's look in step with its state.
 * The input handlers set or clear pressed_ and call applyLook, which picks the colour, tints the
 * target image, dims the contents and applies the pressed scale. lateUpdate calls applyLook again,
 * so a change to interactable or to a colour shows without any notification. Both pointerUp and
 * scriptClick end in click, which runs the sound and then the two callback lists.
 */
#include "engine/ui/Button.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Label.h"

namespace dl {

std::function<void()> Button::clickSound;

void Button::onCreate() {
  if (!targetGraphic.get()) targetGraphic.reset(getComponent<Image>());
  applyLook();
}

void Button::applyLook() {
  const bool on = isInteractable();
  Color c = normalColor;
  if (!on) c = disabledColor;
  else if (pressed_) c = pressedColor;
  if (auto* img = targetGraphic.get()) img->setStateTint(c);
  if (isActiveAndEnabled()) tintContents(on ? Color{1, 1, 1, 1} : disabledColor);  // hidden: no need
  bool wantScaled = pressed_ && pressedScale != 1 && isInteractable();
  if (wantScaled != scaled_) {
    Vec3 s = entity().localScale();
    // The factor is multiplied in on press and divided out on release, so the entity's own scale
    // needs no saved copy; scaled_ makes each step happen once. With pressedScale 0.9, x goes from
    // 1 to 0.9 and back by 1 / 0.9.
    float f = wantScaled ? pressedScale : 1 / pressedScale;
    entity().setLocalScale({s.x * f, s.y * f, s.z});
    scaled_ = wantScaled;
  }
}

namespace {
void tintUnder(Entity& e, Color c, const Image* target, bool isRoot) {
  if (!isRoot) {
    for (auto* s : e.getComponents<Selectable>())
      if (!s->isDestroyed()) return;  // a control of its own keeps its own look
  }
  // The target is left out below because applyLook has already given it the state colour, which
  // this tint would replace.
  for (auto* l : e.getComponents<Label>()) l->setStateTint(c);
  for (auto* i : e.getComponents<Image>())
    if (i != target) i->setStateTint(c);
  for (Entity* ch : e.children()) tintUnder(*ch, c, target, false);
}
bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

// Walks the subtree only when the look or the hierarchy changed (texts added later take the look too).
void Button::tintContents(Color c) {
  const uint64_t version = Entity::structureVersion();
  if (sameColor(c, contentTint_) && version == tintedStructure_) return;
  contentTint_ = c;
  tintedStructure_ = version;
  tintUnder(entity(), c, targetGraphic.get(), true);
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
  // Cleared before the click, so handlers run with the button already in its released look.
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
  // A standard exception from the sound is logged here, so both click lists still run.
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
