/*
 * Counts a round in and then opens it for play. update runs the numbers down and, once the timer
 * is below zero, starts a single coroutine that pops in the call to action, fades it out and
 * announces the start. That pop animates the entity's own scale, so onCreate records the full
 * scale beforehand.
 */
#include "game/Objects/RoundFlow/Timer/StartUpTimer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

void StartUpTimer::onCreate() {
  timer = waitTime;
  fullScale_ = entity().localScale();
  if (HasLevelStarted) HasLevelStarted->SetValue(false);
}

void StartUpTimer::show(const std::string& text) {
  if (Label* l = textMesh.get()) l->SetText(text);
}

void StartUpTimer::update() {
  timer -= time().deltaTime;
  if (timer >= 0) {
    // Rounding up shows 3 from 3.0 down to just above 2, and 2 from 2.0 on. A timer of exactly 0
    // shows "0" but fires no tick, hence the test for shown > 0.
    int shown = static_cast<int>(std::ceil(timer));
    show(std::to_string(shown));
    if (shown != lastShown_ && shown > 0) OnCountdownNumber.invoke();
    lastShown_ = shown;
  } else if (!hasStartedLevel) {
    hasStartedLevel = true;  // set before the routine runs, so no later frame starts a second one
    startRoutine(callToAction());
  }
}

Routine StartUpTimer::callToAction() {
  FadeGroup* g = group.get();
  if (g) {
    g->alpha = 0;
    Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, kPopTime);
  }
  Entity& e = entity();
  e.setLocalScale(fullScale_ * kPopScale);
  // Both lambdas hold the entity by reference, so the tween is tied to the entity's lifetime.
  Engine::current().system<TweenEngine>()
      .toVec3([&e] { return e.localScale(); }, [&e](Vec3 s) { e.setLocalScale(s); }, fullScale_, kPopTime)
      .setTarget(e.lifetime());
  show(localization(Engine::current()).text(localizedStartGameText));
  OnCallToAction.invoke();
  co_await WaitSeconds{kPopTime};

  // The group is looked up again because it may have gone during the wait.
  if (FadeGroup* g2 = group.get()) Engine::current().system<TweenEngine>().fade({*g2, g2->lifetime()}, 0, kFadeTime).setEase(Ease::InQuint);
  co_await WaitSeconds{kFadeTime};

  // The flag is set before the call, so whoever answers OnCanStartLevel already reads true.
  // destroy comes last, after both have been told.
  if (HasLevelStarted) HasLevelStarted->SetValue(true);
  if (OnCanStartLevel) OnCanStartLevel->Call(std::any{});
  destroy();
}

DL_REGISTER_TYPE(StartUpTimer, Component) {
  t.field("textMesh", &StartUpTimer::textMesh);
  t.field("localizedStartGameText", &StartUpTimer::localizedStartGameText);
  t.field("waitTime", &StartUpTimer::waitTime);
  t.field("timer", &StartUpTimer::timer);
  t.field("OnCanStartLevel", &StartUpTimer::OnCanStartLevel);
  t.field("hasStartedLevel", &StartUpTimer::hasStartedLevel);
  t.field("HasLevelStarted", &StartUpTimer::HasLevelStarted);
  t.field("group", &StartUpTimer::group);
  t.field("OnCountdownNumber", &StartUpTimer::OnCountdownNumber);
  t.field("OnCallToAction", &StartUpTimer::OnCallToAction);
}

}  // namespace dl
