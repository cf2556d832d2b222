/*
 * Explains pick-ups to the player one pop-up at a time, with user input and the round clock
 * switched off meanwhile. A component on the pick-up hands its text and entity to one shared
 * controller, which keeps them in two parallel queues and opens a pop-up from a template. Closing
 * the pop-up calls back into the controller, which opens the next message or, with none left,
 * gives input and clock back. The pop-up puts a marker over the pick-up and uses the dialog in the
 * other half of the screen. The shared controller has to exist before a pick-up starts, or the
 * message is not queued.
 */
#include "game/Objects/Tutorials/PopUpTutorials.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/PickUpController.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Tutorials/Dialogue.h"

namespace dl {

// ------------------------------------------------------------------ FirstTimePowerUpTutorialShower

void FirstTimePowerUpTutorialShower::onStart() {
  if (hasSeenBefore && hasSeenBefore->LatestValue() != 0) return;
  PopUpTutorialController* pop = PopUpTutorialController::instance();
  if (!pop) {  // nothing could show it: it stays unseen for the next time
    log::info("{}: no pop-up tutorial controller to explain this power-up", entityName());
    return;
  }
  // Set when the message is queued, not when it is read, so a second pick-up with the same flag
  // that starts meanwhile does not queue the text again.
  if (hasSeenBefore) hasSeenBefore->SetValue(1);
  pop->AddTutoPopUp(tutoText, &entity());
}

// ------------------------------------------------------------------ PopUpTutorialController

PopUpTutorialController* PopUpTutorialController::instance() {
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  // Only the controller that claimed shared_ in onCreate counts; a duplicate about to be destroyed
  // is passed over.
  for (PopUpTutorialController* p : e->findComponents<PopUpTutorialController>(true))
    if (p->shared_) return p;
  return nullptr;
}

void PopUpTutorialController::onCreate() {
  if (PopUpTutorialController* first = instance(); first && first != this) {
    // The first controller stays in charge but takes the newcomer's template; an unset one must
    // not wipe what it already has.
    if (popTutoTemplate.valid()) first->popUpTutoPerfabStatic = popTutoTemplate;
    entity().destroy();
    return;
  }
  shared_ = true;
  popUpTutoPerfabStatic = popTutoTemplate;
}

void PopUpTutorialController::onDestroy() {
  // A duplicate must not release the input and clock that the shared controller may be holding.
  if (!shared_) return;
  // The queues belong to this scene: nothing waiting may be shown over the next one, and the finger
  // and the clock (values that outlive the scene) are given back.
  tutoTexts.clear();
  tutoTargets.clear();
  closed_.reset();
  release();
  isShowing = false;
  shared_ = false;
}

// Undoes one hold; without one it changes nothing. Input is switched on outright, while the clock
// gets its remembered value, so a clock that stood still before the first pop-up stays still.
void PopUpTutorialController::release() {
  if (!holding_) return;
  holding_ = false;
  if (isUserActive) isUserActive->SetValue(true);
  if (isTimerActive) isTimerActive->SetValue(lastTimerState_);
}

void PopUpTutorialController::AddTutoPopUp(DialogInformationScriptable* text, Entity* target) {
  tutoTexts.push_back(text);
  // A handle, because the pick-up can be destroyed while its message waits; ShowTuto tests for
  // that. Both queues are pushed and popped together so that their fronts belong to one message.
  tutoTargets.push_back(Handle<Entity>(target));
  if (!isShowing) ShowTuto();
}

void PopUpTutorialController::ShowTuto() {
  // A message whose pick-up is gone (collected or expired while waiting) is dropped.
  while (!tutoTexts.empty() && !tutoTargets.front().get()) {
    tutoTexts.pop_front();
    tutoTargets.pop_front();
  }
  if (!tutoTexts.empty()) {
    DialogInformationScriptable* message = tutoTexts.front();
    Entity* target = tutoTargets.front().get();
    tutoTexts.pop_front();
    tutoTargets.pop_front();
    PickupTutorialShower* s = showerInstance.get();
    if (!s) {
      Entity* e = popUpTutoPerfabStatic.valid() ? instantiate(popUpTutoPerfabStatic, Vec3{}, 0, &entity()) : nullptr;
      s = e ? e->getComponentInChildren<PickupTutorialShower>(true) : nullptr;
      // With no shower there is nothing to tap and so no close to move the queue on. The queue is
      // dropped and any hold released, or input would stay off.
      if (!s) {
        log::warn("PopUpTutorialController on {}: its template gives no PickupTutorialShower", entityName());
        if (e) e->destroy();
        tutoTexts.clear();
        tutoTargets.clear();
        release();
        return;
      }
      showerInstance.reset(s);
    }
    // The clock as it was before the first pop-up: it is what the last one gives back.
    if (!holding_) {
      // Taken once per chain: at the second pop-up the clock is already false through this code,
      // and saving that would make release() leave it stopped.
      holding_ = true;
      lastTimerState_ = isTimerActive && isTimerActive->value;
    }
    s->UpdateInformation(target, message);
    closed_ = s->closed.add([this] { NextTutoOrClose(); }, this, 0, lifetime());
    isShowing = true;
    if (isUserActive) isUserActive->SetValue(false);
    if (isTimerActive) isTimerActive->SetValue(false);
    return;
  }
  if (PickupTutorialShower* s = showerInstance.get()) s->entity().destroy();
  showerInstance.reset();
  closed_.reset();
  release();
}

// Runs inside the closing shower's Close, before that shower destroys its entity. Emptying the
// handle first keeps ShowTuto from filling the old shower with the next message.
void PopUpTutorialController::NextTutoOrClose() {
  isShowing = false;
  // The shower that closed is on its way out: the next message opens a new one.
  showerInstance.reset();
  closed_.reset();
  ShowTuto();
}

// ------------------------------------------------------------------ FirstEncounterPopUps

void FirstEncounterPopUps::OnFirstEncounter(const std::string& assetName) {
  const Line* found = nullptr;
  // The search runs to the end, so of two lines with the same asset name the last one wins.
  for (const Line& l : lines)
    if (l.assetName == assetName) found = &l;
  if (!found) return;  // a kind without a line of its own (powers, boosters) is left to its screen
  for (PickUpController* p : engine().findComponents<PickUpController>()) {
    PowerUpInfoScriptable* info = p->GetPowerUpScriptable();
    if (!info || info->name() != assetName || p->getComponent<FirstTimePowerUpTutorialShower>()) continue;
    auto* shower = p->entity().addComponent<FirstTimePowerUpTutorialShower>();
    // Has to be set before the new component's onStart reads it. hasSeenBefore stays null, so that
    // onStart queues the text without checking a flag.
    shower->tutoText = found->line;  // the meeting is remembered by the channel's own saved flag
    return;
  }
  log::info("First meeting of {}: no pick-up of it in the scene to point at", assetName);
}

// ------------------------------------------------------------------ PickupTutorialShower

void PickupTutorialShower::UpdateInformation(Entity* target, DialogInformationScriptable* message) {
  Camera2D* cam = camera.get() ? camera.get() : Camera2D::main();
  // Without a target or camera this stays 0.5, which does not count as the upper half, so the
  // upper dialog is shown.
  float viewportY = 0.5f;
  if (target && cam) {
    Vec2 screen = cam->worldToScreen(target->position().xy());
    const int h = Camera2D::screenHeight();
    // On a screen 800 high, y = 200 gives 1 - 200 / 800 = 0.75: the target is in the upper half
    // and the lower dialog is used.
    if (h > 0) viewportY = 1.0f - screen.y / static_cast<float>(h);  // screen y grows downwards
    if (RectTransform* marker = pickupTarget.get())
      if (Canvas* canvas = marker->canvas()) {
        Vec2 c = canvas->screenToCanvas(screen);
        RectF root = canvas->rootRect();
        marker->anchorMin = marker->anchorMax = Vec2{0, 0};
        marker->anchoredPosition = Vec2{c.x - root.x, c.y - root.y};
      }
  }
  const bool upperHalf = viewportY > 0.5f;
  if (DialogController* d = dialogLower.get()) d->entity().setActive(upperHalf);
  if (DialogController* d = dialogUpper.get()) d->entity().setActive(!upperHalf);
  for (DialogController* d : {dialogUpper.get(), dialogLower.get()})
    if (d) d->SetInfo(message);
  if (DialogController* shown = upperHalf ? dialogLower.get() : dialogUpper.get())
    tapped_ = shown->OnClickAction.add([this] { Close(); }, this, 0, lifetime());
}

// The guard lets the listeners run once even if one of them calls Close again. They run before the
// entity is destroyed, and closed comes last because it may open the next pop-up.
void PickupTutorialShower::Close() {
  if (closing_) return;
  closing_ = true;
  tapped_.reset();
  OnClose.invoke();
  closed.invoke();
  entity().destroy();
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(FirstTimePowerUpTutorialShower, Component) {
  t.field("hasSeenBefore", &FirstTimePowerUpTutorialShower::hasSeenBefore);
  t.field("tutoText", &FirstTimePowerUpTutorialShower::tutoText);
}

DL_REGISTER_TYPE(PopUpTutorialController, Component) {
  t.field("popTutoTemplate", &PopUpTutorialController::popTutoTemplate);
  t.field("isUserActive", &PopUpTutorialController::isUserActive);
  t.field("isTimerActive", &PopUpTutorialController::isTimerActive);
  t.method("ShowTuto", &PopUpTutorialController::ShowTuto);
  t.method("NextTutoOrClose", &PopUpTutorialController::NextTutoOrClose);
}

DL_REGISTER_TYPE(FirstEncounterPopUps, Component) {
  t.field("lines", &FirstEncounterPopUps::lines);
  t.method("OnFirstEncounter", &FirstEncounterPopUps::OnFirstEncounter);
}

DL_REGISTER_TYPE(PickupTutorialShower, Component) {
  t.field("pickupTarget", &PickupTutorialShower::pickupTarget);
  t.field("dialogUpper", &PickupTutorialShower::dialogUpper);
  t.field("dialogLower", &PickupTutorialShower::dialogLower);
  t.field("camera", &PickupTutorialShower::camera);
  t.field("OnClose", &PickupTutorialShower::OnClose);
  t.method("Close", &PickupTutorialShower::Close);
}

}  // namespace dl
