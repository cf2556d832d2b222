/*
 * Feeds three small planning displays from shared values. The gauge is refreshed only when
 * UpdateSlider is called, the step counter subscribes to its value and rewrites its label, and the
 * hint runs as a routine that Show restarts. Each finds its widget on its own entity when none is
 * given and does nothing without one.
 */
#include "game/Objects/Player/PlayerDisplays.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

void PlayerStaminaView::onCreate() {
  if (!slider) slider.reset(entity().getComponent<Slider>());
}

void PlayerStaminaView::UpdateSlider() {
  Slider* s = slider.get();
  if (!s) return;
  // The scale is set first, so the value lands on a gauge that already has the current maximum.
  if (playerInfo) s->maxValue = playerInfo->MaxStaminaAmount();
  if (remainingStamina) s->setValue(remainingStamina->value);
}

void RemainingStepsController::onStart() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (nmbrOfRemainingSteps) {
    // The callback goes through a handle, which gives null once the component is gone, so a late
    // call does nothing.
    Handle<RemainingStepsController> self(this);
    sub_ = nmbrOfRemainingSteps->OnValueChangedCallbacks.add(
        [self] {
          if (auto* r = self.get()) r->UpdateText();
        },
        this, 0, lifetime());
  }
  UpdateText();
}

void RemainingStepsController::UpdateText() {
  Label* label = textMesh.get();
  if (!label || !nmbrOfRemainingSteps) return;
  label->SetText(fmt::format("{}", nmbrOfRemainingSteps->value));
}

void DashHintController::onCreate() {
  if (!group.get()) group = Handle<FadeGroup>(getComponent<FadeGroup>());
  if (FadeGroup* g = group.get()) g->alpha = 0;
}

void DashHintController::Show() {
  // Stopping the old routine keeps its pending fade-out from hiding the new hint early.
  stopAllRoutines();
  startRoutine(showFor());
}

Routine DashHintController::showFor() {
  FadeGroup* g = group.get();
  if (!g) co_return;
  showing_ = true;
  // A previous fade-out may still be running and would pull alpha against this fade-in.
  Engine::current().system<TweenEngine>().killByTarget(g);
  Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, fadeTime).setUpdate(true);
  // With the defaults this waits 0.15 + 1.6 = 1.75 seconds, and the fade-out then takes 0.3.
  co_await WaitRealSeconds{fadeTime + showTime};
  // The group is looked up again because it may have been destroyed during the wait. showing_
  // drops as the fade-out begins, not when it ends.
  if ((g = group.get())) Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 0, fadeTime * 2).setUpdate(true);
  showing_ = false;
}

DL_REGISTER_TYPE(DashHintController, Component) {
  t.field("group", &DashHintController::group);
  t.field("fadeTime", &DashHintController::fadeTime);
  t.field("showTime", &DashHintController::showTime);
  t.method("Show", &DashHintController::Show);
}

DL_REGISTER_TYPE(PlayerStaminaView, Component) {
  t.field("playerInfo", &PlayerStaminaView::playerInfo);
  t.field("remainingStamina", &PlayerStaminaView::remainingStamina);
  t.field("slider", &PlayerStaminaView::slider);
  t.method("UpdateSlider", &PlayerStaminaView::UpdateSlider);
}

DL_REGISTER_TYPE(RemainingStepsController, Component) {
  t.field("textMesh", &RemainingStepsController::textMesh);
  t.field("nmbrOfRemainingSteps", &RemainingStepsController::nmbrOfRemainingSteps);
  t.method("UpdateText", &RemainingStepsController::UpdateText);
}

}  // namespace dl
