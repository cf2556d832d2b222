/*
 * Moves a round between Moving and Pause by writing the shared state variable, and fades the pause
 * menu with tweens on real time. PauseGame picks the direction from the current state and then
 * fires the matching event; Pause and Resume change the time scale and the state but fire nothing
 * themselves. stoppedTime_ remembers a time scale set to 0 here, so that onDestroy can restore it
 * if the scene goes during a pause.
 */
#include "game/Objects/RoundFlow/EndOfRound/PauseMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

// ------------------------------------------------------------------ PauseMenu

void PauseMenu::PauseGame() {
  // is() answers false for a missing variable, so the branches below would do nothing without a
  // word; this check is there for the warning.
  if (!stateVariable) {
    log::warn("PauseMenu on {} has no state variable", entityName());
    return;
  }
  if (leaving_) return;
  if (is(GameState::Pause)) {
    Resume();
    OnPauseMenuDeactivate.invoke();
  } else if (is(GameState::Moving)) {
    Pause();
    OnPauseMenuActivate.invoke();
  }
}

void PauseMenu::Pause() {
  // Pausing in planning (or after the round) would resume into Moving with nothing planned.
  if (leaving_ || !is(GameState::Moving)) return;
  if (stopTime) {
    engine().setTimeScale(0);
    stoppedTime_ = true;
  }
  // The is(Moving) check above has already ruled out a null stateVariable.
  stateVariable->SetValue(GameState::Pause);
}

void PauseMenu::Resume() {
  if (leaving_ || !is(GameState::Pause)) return;
  if (stopTime) {
    // The scale returns to 1, not to the value it had before the pause.
    engine().setTimeScale(1);
    stoppedTime_ = false;
  }
  stateVariable->SetValue(GameState::Moving);
}

void PauseMenu::LeaveRound() { leaving_ = true; }

void PauseMenu::onDestroy() {
  // Leaving the round while paused (a scene change) must not leave the next scene frozen.
  if (stoppedTime_) {
    if (Engine* e = Engine::currentOrNull()) e->setTimeScale(1);
    stoppedTime_ = false;
  }
}

// ------------------------------------------------------------------ PauseMenuFadeHandler

void PauseMenuFadeHandler::onEnable() { startRoutine(fadeIn()); }

Routine PauseMenuFadeHandler::fadeIn() {
  // Every showing of the menu starts from invisible.
  for (auto* h : {&holderObject, &titleGroup, &buttonsGroup})
    if (FadeGroup* g = h->get()) g->alpha = 0;
  co_await WaitRealSeconds{startOffset};
  // The holder fades on real time as well: the menu opens while the time scale is 0.
  if (FadeGroup* g = holderObject.get()) Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, kHolderFadeTime).setUpdate(true);
  // With the defaults the title fades from 0 to 1 s of the sequence and the buttons start at 0.3 s
  // and take 1 - 0.3 = 0.7 s, so both finish together.
  auto seq = Engine::current().system<TweenEngine>().sequence().setUpdate(true).setTarget(lifetime());
  if (FadeGroup* t = titleGroup.get()) seq.insert(0, Engine::current().system<TweenEngine>().fade({*t, t->lifetime()}, 1, fadeInTime).setUpdate(true));
  if (FadeGroup* b = buttonsGroup.get())
    seq.insert(buttonFadeOffset,
               Engine::current().system<TweenEngine>().fade({*b, b->lifetime()}, 1, fadeInTime - buttonFadeOffset).setUpdate(true));
}

void PauseMenuFadeHandler::FadeOut() {
  if (FadeGroup* g = holderObject.get()) {
    // A holder fade-in that is still running would go on pulling alpha towards 1 against this
    // fade, so it is killed first.
    Engine::current().system<TweenEngine>().killByTarget(g);
    Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 0, kHolderFadeTime).setUpdate(true);
  }
}

void PauseMenuFadeHandler::onDestroy() {
  if (FadeGroup* g = holderObject.get()) Engine::current().system<TweenEngine>().killByTarget(g);
}

DL_REGISTER_TYPE(PauseMenu, Component) {
  t.field("stateVariable", &PauseMenu::stateVariable);
  t.field("stopTime", &PauseMenu::stopTime);
  t.field("OnPauseMenuActivate", &PauseMenu::OnPauseMenuActivate);
  t.field("OnPauseMenuDeactivate", &PauseMenu::OnPauseMenuDeactivate);
  t.method("PauseGame", &PauseMenu::PauseGame);
  t.method("Pause", &PauseMenu::Pause);
  t.method("Resume", &PauseMenu::Resume);
  t.method("LeaveRound", &PauseMenu::LeaveRound);
}

DL_REGISTER_TYPE(PauseMenuFadeHandler, Component) {
  t.field("holderObject", &PauseMenuFadeHandler::holderObject);
  t.field("titleGroup", &PauseMenuFadeHandler::titleGroup);
  t.field("buttonsGroup", &PauseMenuFadeHandler::buttonsGroup);
  t.field("fadeInTime", &PauseMenuFadeHandler::fadeInTime);
  t.field("buttonFadeOffset", &PauseMenuFadeHandler::buttonFadeOffset);
  t.field("startOffset", &PauseMenuFadeHandler::startOffset);
  t.method("FadeOut", &PauseMenuFadeHandler::FadeOut);
}

}  // namespace dl
