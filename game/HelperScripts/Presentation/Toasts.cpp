/*
 * Shows short green or red toasts and runs a yes / no pop-up. A single spawner is registered per
 * engine; it creates a toast from a template, makes it transparent, and a routine fills in the
 * text, fades it in, waits, fades it out and destroys it. The yes / no pop-up stores its answer in
 * two flags, which DoYouAccept polls each frame, so Reset has to run before the same pop-up can
 * ask again.
 */
#include "game/HelperScripts/Presentation/Toasts.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

namespace {
// Per engine: the one toast spawner of its game.
struct TheToastSpawner {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Game5;
  Handle<ToastPopUpSpawner> instance;
};
}  // namespace

// Gives nullptr when there is no engine or no live spawner, so callers have to check.
ToastPopUpSpawner* ToastPopUpSpawner::instance() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<TheToastSpawner>().instance.get() : nullptr;
}

void ToastPopUpController::findParts() {
  if (!toastText.get()) toastText.reset(entity().getComponentInChildren<Label>(true));
  if (!group.get()) group.reset(getComponent<FadeGroup>());
}

void ToastPopUpSpawner::onCreate() {
  Handle<ToastPopUpSpawner>& one = engine().system<TheToastSpawner>().instance;
  // The first spawner keeps the place; a later one removes its whole entity and never registers.
  if (auto* other = one.get(); other && other != this) {
    entity().destroy();
    return;
  }
  one.reset(this);
}

void ToastPopUpSpawner::onDestroy() {
  Handle<ToastPopUpSpawner>& one = engine().system<TheToastSpawner>().instance;
  // Only the registered spawner clears the slot. Without this test a rejected duplicate would
  // unregister the first one as it goes.
  if (one.get() == this) one.reset();
}

Entity* ToastPopUpSpawner::Instantiate(const std::string& text, eToastType type) {
  const TemplateRef& t = type == eToastType::GREEN ? greenToast : redToast;
  if (!t.valid()) {
    log::warn("ToastPopUpSpawner: no {} toast template", type == eToastType::GREEN ? "green" : "red");
    return nullptr;
  }
  // Last under its parent, so it shows over every panel opened before it.
  Entity* under = toastParent.get() ? toastParent.get() : &entity();
  Entity* e = instantiate(t, Vec3{}, 0, under);
  if (!e) return nullptr;
  auto* c = e->getComponent<ToastPopUpController>();
  // A template without a controller gets one here, and findParts then fills its empty handles
  // before the group and text are used.
  if (!c) c = e->addComponent<ToastPopUpController>();
  c->findParts();
  // Starts fully transparent, so the toast does not flash before its fade-in.
  if (auto* g = c->group.get()) g->alpha = 0;
  if (isActiveAndEnabled()) startRoutine(showToast(Handle<ToastPopUpController>(c), text));
  return e;
}

void ToastPopUpSpawner::ShowGreen(std::string key) { Instantiate(localization(Engine::current()).text(key), eToastType::GREEN); }
void ToastPopUpSpawner::ShowRed(std::string key) { Instantiate(localization(Engine::current()).text(key), eToastType::RED); }

Routine ToastPopUpSpawner::showToast(Handle<ToastPopUpController> toast, std::string text) {
  if (auto* c = toast.get()) {
    if (auto* l = c->toastText.get()) l->text = text;
    if (auto* g = c->group.get()) Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, kFadeTime);
  }
  // The wait begins together with the fade-in, so showLength includes it; the fade-out comes on
  // top.
  co_await WaitSeconds{showLength};
  // The toast may have been destroyed during the wait, so the handle is resolved again.
  auto* c = toast.get();
  if (!c) co_return;
  Handle<Entity> e(&c->entity());
  if (auto* g = c->group.get()) {
    // From here on the fading toast takes no input and lets hits through to what lies below.
    g->interactable = false;
    g->blocksHits = false;
    Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 0, kFadeTime).onComplete([e] {
      if (auto* x = e.get()) x->destroy();
    });
  } else {
    // With no group there is nothing to fade, so the toast goes at once.
    c->entity().destroy();
  }
}

// ---------------------------------------------------------------- yes / no

void AcceptPopUpController::SetText(std::string text) {
  if (!textmesh.get()) textmesh.reset(entity().getComponentInChildren<Label>(true));
  if (auto* l = textmesh.get()) l->text = std::move(text);
}

void AcceptPopUpController::SetIcon(Sprite* sprite) {
  if (auto* i = icon.get()) {
    i->shape = ImageShape::Sprite;
    i->sprite = sprite;
    // White removes any earlier tint, so the sprite shows in its own colours.
    i->color = Color{1, 1, 1, 1};
  }
}

// The answer is stored before destruction is scheduled, and the 0.1 s delay gives routines polling
// the flags time to read it.
void AcceptPopUpController::respond(bool yes) {
  hasResponded = true;
  response = yes;
  if (DestroyOnReponse && isActiveAndEnabled()) startRoutine(destroyLater());
}

Routine AcceptPopUpController::destroyLater() {
  co_await WaitSeconds{0.1f};
  entity().destroy();
}

Routine AcceptPopUpController::DoYouAccept() {
  // The wait also ends when the pop-up is destroyed unanswered, so a caller must check that it
  // still exists before reading the response.
  Handle<AcceptPopUpController> self(this);
  while (self.get() && !self.get()->hasResponded) co_await NextFrame{};
}

void AcceptPopUpController::Reset() {
  hasResponded = false;
  response = false;
}

DL_ENUM(ToastPopUpSpawner::eToastType, "GREEN", "RED");

DL_REGISTER_TYPE(ToastPopUpController, Component) {
  t.field("toastText", &ToastPopUpController::toastText);
  t.field("group", &ToastPopUpController::group);
}
DL_REGISTER_TYPE(ToastPopUpSpawner, Component) {
  t.field("greenToast", &ToastPopUpSpawner::greenToast);
  t.field("redToast", &ToastPopUpSpawner::redToast);
  t.field("showLength", &ToastPopUpSpawner::showLength);
  t.field("toastParent", &ToastPopUpSpawner::toastParent);
  t.method("ShowGreen", &ToastPopUpSpawner::ShowGreen);
  t.method("ShowRed", &ToastPopUpSpawner::ShowRed);
}
DL_REGISTER_TYPE(AcceptPopUpController, Component) {
  t.field("hasResponded", &AcceptPopUpController::hasResponded);
  t.field("response", &AcceptPopUpController::response);
  t.field("textmesh", &AcceptPopUpController::textmesh);
  t.field("icon", &AcceptPopUpController::icon);
  t.field("DestroyOnReponse", &AcceptPopUpController::DestroyOnReponse);
  t.method("SetText", &AcceptPopUpController::SetText);
  t.method("SetIcon", &AcceptPopUpController::SetIcon);
  t.method("Accept", &AcceptPopUpController::Accept);
  t.method("Decline", &AcceptPopUpController::Decline);
  t.method("Reset", &AcceptPopUpController::Reset);
}

}  // namespace dl
