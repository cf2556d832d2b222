/*
 * Turns an on/off signal into a fade of the in-round interface. ShowUI and HideUI box a bool and
 * call the event object; ToggleUI unboxes it, switches input at once and leaves the slower change
 * of alpha to the tween engine.
 */
#include "game/Objects/RoundFlow/EndOfRound/RoundUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

void UIController::ToggleUI(const std::any& obj) {
  const bool* show = std::any_cast<bool>(&obj);
  if (!show) {
    log::warn("UIController on {} expects a bool to show or hide the interface", entityName());
    return;
  }
  FadeGroup* g = group.get();
  if (!g) {
    log::warn("UIController on {} has no group", entityName());
    return;
  }
  // An interface faded out must not catch the finger meant for planning dashes.
  g->interactable = *show;
  g->blocksHits = *show;
  // Ends a fade still running on this group first. Otherwise a hide soon after a show would leave
  // two tweens pulling the same alpha, one to 1 and one to 0.
  Engine::current().system<TweenEngine>().killByTarget(g);
  Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, *show ? 1.0f : 0.0f, fadeDuration);
}

void UIShowHandler::ShowUI() {
  if (OnToggleUI) OnToggleUI->Call(std::any(true));
}

void UIShowHandler::HideUI() {
  if (OnToggleUI) OnToggleUI->Call(std::any(false));
}

DL_REGISTER_TYPE(UIController, Component) {
  t.field("group", &UIController::group);
  t.field("fadeDuration", &UIController::fadeDuration);
  t.method("ToggleUI", &UIController::ToggleUI);
}

DL_REGISTER_TYPE(UIShowHandler, Component) {
  t.field("OnToggleUI", &UIShowHandler::OnToggleUI);
  t.method("ShowUI", &UIShowHandler::ShowUI);
  t.method("HideUI", &UIShowHandler::HideUI);
}

}  // namespace dl
