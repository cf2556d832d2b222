/*
 * Turns numbers into lit segments. A level is split into fives over a row of dot bars, where a
 * full bar shows one picture in place of its dots. Separately, a float variable drives a row of
 * colour tweens and repaints it on each change. Empty handles are skipped without shifting the
 * positions of the others.
 */
#include "game/Objects/Player/SegmentBars.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Presentation/UiTweens.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

// ------------------------------------------------------------------ DotsBar

void DotsBar::SetFullBar() {
  if (Entity* full = fullBarInstance.get()) full->setActive(true);
  for (auto& h : progressBarInstance)
    if (Image* dot = h.get()) dot->entity().setActive(false);
}

void DotsBar::SetProgressBarTo(int amount) {
  // Undoes SetFullBar by hiding the picture and bringing the dots back. An amount of 3 lights dots
  // 0, 1 and 2; 0 leaves them all grey.
  if (Entity* full = fullBarInstance.get()) full->setActive(false);
  for (size_t i = 0; i < progressBarInstance.size(); ++i) {
    Image* dot = progressBarInstance[i].get();
    if (!dot) continue;
    dot->entity().setActive(true);
    dot->color = static_cast<int>(i) < amount ? kLit : kUnlit;
  }
}

// ------------------------------------------------------------------ DotsBarController

int DotsBarController::fullValue() const { return baseValue + (currentLevel ? currentLevel->LatestValue() : 0); }

void DotsBarController::Init(PlayerPrefIntVariable* level, int base) {
  currentLevel = level;
  baseValue = base;
  // onStart refreshes as well, so the row is right whether Init comes before or after it.
  UpdateValue();
}

void DotsBarController::UpdateValue() {
  // A value of 12 gives full = 2: bars 0 and 1 are full, bar 2 lights 2 dots and later ones none.
  // At exactly 10, bar 2 is the partial one with 0 dots. A value beyond the row's capacity just
  // fills every bar.
  const int v = fullValue();
  const int full = v / 5;
  for (size_t i = 0; i < dotsBarInstances.size(); ++i) {
    DotsBar* bar = dotsBarInstances[i].get();
    if (!bar) continue;
    const int at = static_cast<int>(i);
    if (at < full) bar->SetFullBar();
    else if (at == full) bar->SetProgressBarTo(v % 5);
    else bar->SetProgressBarTo(0);
  }
}

// ------------------------------------------------------------------ BarController

void BarController::onCreate() {
  // Replaces any list loaded with the component. Child order decides which segment lights first.
  colorTweens.clear();
  for (Entity* child : entity().children())
    if (auto* t = child->getComponent<ColorTween>()) colorTweens.emplace_back(t);
}

void BarController::onStart() {
  if (!value) return;
  Handle<BarController> self(this);
  // The callback goes through a handle, so a call arriving after the bar is gone finds null and
  // does nothing.
  sub_ = value->OnValueChangedCallbacks.add(
      [self] {
        if (auto* b = self.get()) b->SetBarsValue(b->value->value);
      },
      this, 0, lifetime());
  // The subscription reports changes, so the starting value has to be painted by hand.
  SetBarsValue(value->value);
}

void BarController::SetBarsValue(float val) {
  for (size_t i = 0; i < colorTweens.size(); ++i) {
    ColorTween* t = colorTweens[i].get();
    if (!t) continue;
    // A fraction lights a whole segment: 2.5 lights segments 0, 1 and 2.
    if (static_cast<float>(i) < val) t->SetColor2();
    else t->SetColor1();
  }
}

DL_REGISTER_TYPE(DotsBar, Component) {
  t.field("fullBarInstance", &DotsBar::fullBarInstance);
  t.field("progressBarInstance", &DotsBar::progressBarInstance);
  t.method("SetFullBar", &DotsBar::SetFullBar);
  t.method("SetProgressBarTo", &DotsBar::SetProgressBarTo);
}

DL_REGISTER_TYPE(DotsBarController, Component) {
  t.field("dotsBarInstances", &DotsBarController::dotsBarInstances);
  t.field("currentLevel", &DotsBarController::currentLevel);
  t.field("baseValue", &DotsBarController::baseValue);
  t.method("UpdateValue", &DotsBarController::UpdateValue);
}

DL_REGISTER_TYPE(BarController, Component) {
  t.field("colorTweens", &BarController::colorTweens);
  t.field("value", &BarController::value);
  t.method("SetBarsValue", &BarController::SetBarsValue);
}

}  // namespace dl
