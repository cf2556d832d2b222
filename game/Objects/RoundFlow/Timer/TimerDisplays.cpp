/*
 * Puts the seconds left on the round clock on screen, as a running label and as a prompt that
 * flicks to each new number near the end. Both round through shownSeconds, so they agree on the
 * number, and both remember the last one so that work is done only when it changes. Whether the
 * round has a clock is asked once, at start: without one, LevelTimerShower destroys its entity and
 * the prompt stays idle.
 */
#include "game/Objects/RoundFlow/Timer/TimerDisplays.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

int shownSeconds(float secondsLeft) {
  // The negated test also sends NaN to 0, which a plain `<= 0` would let through to the cast.
  // Above zero the value is rounded up: 0.2 shows 1 and 9.0 shows 9.
  if (!(secondsLeft > 0)) return 0;
  return static_cast<int>(std::ceil(secondsLeft));
}

void RoundClockLabel::onStart() {
  if (!label.get()) label.reset(getComponent<Label>());
}

void RoundClockLabel::update() {
  Label* l = label.get();
  if (!l || !timer) return;
  const int s = shownSeconds(timer->value);
  if (s == shown_) return;
  shown_ = s;
  l->SetText(prefix + std::to_string(s));
}

void LevelTimerShower::onStart() {
  if (!roundHasLevelTimer()) entity().destroy();
}

void TimeLeftPromptController::onStart() { hasClock_ = roundHasLevelTimer(); }

void TimeLeftPromptController::show(int seconds) {
  if (Label* l = timePrompt.get()) l->SetText(std::to_string(seconds));
}

// Replaces the group's current fade with a new one. With thenShow the number changes only once the
// fade has ended; without a group there is nothing to wait for, so it changes at once.
void TimeLeftPromptController::fadeGroup(float to, float duration, bool thenShow) {
  FadeGroup* g = group.get();
  if (!g) {
    if (thenShow) ShowNewTime();
    return;
  }
  Engine::current().system<TweenEngine>().killByTarget(g);
  auto tw = Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, to, duration);
  // The tween lives with the group, not with this component, so it may complete after the
  // component is gone. The weak pointer is checked before `this` is used.
  if (thenShow) tw.onComplete([this, life = std::weak_ptr<void>(lifetime())] {
    if (!life.expired()) ShowNewTime();
  });
}

void TimeLeftPromptController::ShowNewTime() {
  if (FadeGroup* g = group.get()) Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, fadeInTime);
  show(timerTime ? shownSeconds(timerTime->value) : 0);
}

void TimeLeftPromptController::update() {
  if (!hasClock_ || !timerTime) return;
  if (!(isUsingTimer && isUsingTimer->value && levelStarted && levelStarted->value)) return;
  float v = timerTime->value;
  // The time can rise above the limit again, as when a revive adds seconds; the prompt is then
  // hidden once.
  if (v > minTimeToShow && hasShown) {
    fadeGroup(0, kHideTime, false);
    hasShown = false;
  }
  if (v < minTimeToShow && v > 0) {
    int shown = shownSeconds(v);
    // With minTimeToShow at 10, the times 9.7 and 9.2 both round to 10 and cause one flick; 8.9
    // gives 9 and causes the next.
    if (shown != lastPromptValue) {
      fadeGroup(0, kFlickTime, true);
      lastPromptValue = shown;
      OnNewPromptValue.invoke();
    }
    hasShown = true;
  } else if (v <= 0) {
    // Out of time: the end screen says so; a lingering "0" would show through it.
    if (hasShown) fadeGroup(0, kHideTime, false);
    // Clearing the flag lets the fade-out start once rather than on each frame spent at 0.
    hasShown = false;
  }
}

DL_REGISTER_TYPE(LevelTimerShower, Component) {}

DL_REGISTER_TYPE(RoundClockLabel, Component) {
  t.field("timer", &RoundClockLabel::timer);
  t.field("label", &RoundClockLabel::label);
  t.field("prefix", &RoundClockLabel::prefix);
}

DL_REGISTER_TYPE(TimeLeftPromptController, Component) {
  t.field("timerTime", &TimeLeftPromptController::timerTime);
  t.field("isUsingTimer", &TimeLeftPromptController::isUsingTimer);
  t.field("levelStarted", &TimeLeftPromptController::levelStarted);
  t.field("minTimeToShow", &TimeLeftPromptController::minTimeToShow);
  t.field("timePrompt", &TimeLeftPromptController::timePrompt);
  t.field("group", &TimeLeftPromptController::group);
  t.field("fadeInTime", &TimeLeftPromptController::fadeInTime);
  t.field("lastPromptValue", &TimeLeftPromptController::lastPromptValue);
  t.field("hasShown", &TimeLeftPromptController::hasShown);
  t.field("OnNewPromptValue", &TimeLeftPromptController::OnNewPromptValue);
  t.method("ShowNewTime", &TimeLeftPromptController::ShowNewTime);
}

}  // namespace dl
