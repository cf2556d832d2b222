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
  if (hasSeenBefore) hasSeenBefore->SetValue(1);
  pop->AddTutoPopUp(tutoText, &entity());
}

// ------------------------------------------------------------------ PopUpTutorialController

PopUpTutorialController* PopUpTutorialController::instance() {
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  for (PopUpTutorialController* p : e->findComponents<PopUpTutorialController>(true))
    if (p->shared_) return p;
  return nullptr;
}

void PopUpTutorialController::onCreate() {
  if (PopUpTutorialController* first = instance(); first && first != this) {
    if (popTutoTemplate.valid()) first->popUpTutoPerfabStatic = popTutoTemplate;
    entity().destroy();
    return;
  }
  shared_ = true;
  popUpTutoPerfabStatic = popTutoTemplate;
}

void PopUpTutorialController::onDestroy() {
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

void PopUpTutorialController::release() {
  if (!holding_) return;
  holding_ = false;
  if (isUserActive) isUserActive->SetValue(true);
  if (isTimerActive) isTimerActive->SetValue(lastTimerState_);
}

void PopUpTutorialController::AddTutoPopUp(DialogInformationScriptable* text, Entity* target) {
  tutoTexts.push_back(text);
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
    s->UpdateInformation(target, message);
    closed_ = s->closed.add([this] { NextTutoOrClose(); }, this, 0, lifetime());
    isShowing = true;
    if (!holding_) {
      holding_ = true;
      lastTimerState_ = isTimerActive && isTimerActive->value;
    }
    if (isUserActive) isUserActive->SetValue(false);
    if (isTimerActive) isTimerActive->SetValue(false);
    return;
  }
  if (PickupTutorialShower* s = showerInstance.get()) s->entity().destroy();
  showerInstance.reset();
  closed_.reset();
  release();
}

void PopUpTutorialController::NextTutoOrClose() {
  isShowing = false;
  // The shower that closed is on its way out: the next message opens a new one.
  showerInstance.reset();
  closed_.reset();
  ShowTuto();
}

// ------------------------------------------------------------------ PickupTutorialShower

void PickupTutorialShower::UpdateInformation(Entity* target, DialogInformationScriptable* message) {
  Camera2D* cam = camera.get() ? camera.get() : Camera2D::main();
  float viewportY = 0.5f;
  if (target && cam) {
    Vec2 screen = cam->worldToScreen(target->position().xy());
    const int h = Camera2D::screenHeight();
    if (h > 0) viewportY = 1.0f - screen.y / static_cast<float>(h);  // screen y grows downwards
    if (RectTransform* marker = pickupTarget.get())
      if (Canvas* canvas = marker->canvas()) {
        Vec2 c = canvas->screenToCanvas(screen);
        RectF root = canvas->rootRect();
        marker->anchorMin = marker->anchorMax = Vec2{0, 0};
        marker->anchoredPosition = Vec2{c.x - root.x, c.y - root.y};
      }
  }
  for (DialogController* d : {dialogUpper.get(), dialogLower.get()})
    if (d) d->SetInfo(message);
  const bool upperHalf = viewportY > 0.5f;
  if (DialogController* d = dialogLower.get()) d->entity().setActive(upperHalf);
  if (DialogController* d = dialogUpper.get()) d->entity().setActive(!upperHalf);
}

void PickupTutorialShower::Close() {
  if (closing_) return;
  closing_ = true;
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

DL_REGISTER_TYPE(PickupTutorialShower, Component) {
  t.field("pickupTarget", &PickupTutorialShower::pickupTarget);
  t.field("dialogUpper", &PickupTutorialShower::dialogUpper);
  t.field("dialogLower", &PickupTutorialShower::dialogLower);
  t.field("camera", &PickupTutorialShower::camera);
  t.field("OnClose", &PickupTutorialShower::OnClose);
  t.method("Close", &PickupTutorialShower::Close);
}

}  // namespace dl
