/*
 * Routes pointer and keyboard input to UI controls. In the Ui stage takePointer() feeds the input
 * module's pointer events to pointer(), which finds the control under the point through the sorted
 * canvases and remembers it as pressed until release or cancel. Keys and typed text arrive
 * separately through an SDL event watch and go to the focused text field. Pressed control, focused
 * field and canvases are kept as handles and looked up again on use, since each may have gone in
 * the meantime.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace dl {

namespace {
// Keyboard text for the focused field, seen as SDL queues it (the input module does not keep text).
int keyboardWatch(void* self, SDL_Event* ev) {
  UiSystem& ui = *static_cast<UiSystem*>(self);
  // SDL ignores the return value of an event watch, so the events still reach the normal queue.
  if (!ui.focused()) return 1;
  if (ev->type == SDL_TEXTINPUT) ui.text(ev->text.text);
  else if (ev->type == SDL_KEYDOWN) {
    switch (ev->key.keysym.sym) {
      case SDLK_BACKSPACE: ui.key(UiKey::Backspace); break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: ui.key(UiKey::Enter); break;
      case SDLK_ESCAPE: ui.key(UiKey::Escape); break;
      default: break;
    }
  }
  return 1;
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  engine.addStage(Stage::Ui, "ui", [this](Engine& e) { takePointer(e); });
}

UiSystem::~UiSystem() {
  // The watch holds a raw pointer to this object, so it must be removed before the object goes.
  if (watchingKeys_) SDL_DelEventWatch(keyboardWatch, this);
  // Cleared only while it still points here, so that another hit tester is left in place.
  if (uiHitTester(engine_) == this) setUiHitTester(engine_, nullptr);
}

void UiSystem::setScreenSize(int w, int h) {
  // A zero or negative size is ignored and the last valid one stays.
  if (w > 0 && h > 0) { screenW_ = w; screenH_ = h; }
}

// The primary pointer of the frame: Began, Moved, Ended, Canceled (Stationary is never listed).
void UiSystem::takePointer(Engine& e) {
  auto* in = e.module<InputModule>();
  if (!in || in->uiPointerEvents().empty()) return;
  for (const auto& ev : in->uiPointerEvents()) {
    switch (ev.phase) {
      case TouchPhase::Began: pointer(PointerPhase::Down, ev.pixel); break;
      case TouchPhase::Moved: pointer(PointerPhase::Move, ev.pixel); break;
      case TouchPhase::Ended: pointer(PointerPhase::Up, ev.pixel); break;
      case TouchPhase::Canceled: pointer(PointerPhase::Cancel, ev.pixel); break;
      case TouchPhase::Stationary: break;
    }
  }
}

void UiSystem::add(Canvas* c) {
  // Keyboard text for the focused field, seen as SDL queues it (the input module keeps no text).
  if (!watchingKeys_) {
    watchingKeys_ = true;
    SDL_AddEventWatch(keyboardWatch, this);
  }
  // Drops dead handles and any earlier entry of the same canvas, so each is listed once and a
  // canvas added again moves to the end.
  std::erase_if(canvases_, [c](const Handle<Canvas>& h) { return !h.get() || h.get() == c; });
  canvases_.emplace_back(c);
  setUiHitTester(engine_, this);
}

void UiSystem::remove(Canvas* c) {
  std::erase_if(canvases_, [c](const Handle<Canvas>& h) { return !h.get() || h.get() == c; });
  if (canvases_.empty() && uiHitTester(engine_) == this) setUiHitTester(engine_, nullptr);
}

void UiSystem::sortedCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  for (auto& h : canvases_)
    if (auto* c = h.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  for (size_t i = 1; i < out.size(); ++i)  // stable insertion sort: a handful of canvases, no buffer
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  sortedCanvases(out);
  return out;
}

Entity* UiSystem::raycast(Vec2 screen) const {
  // Runs on every pointer move: the sorted list is kept in a reused buffer.
  auto& list = scratch_;
  sortedCanvases(list);
  // Walks from the highest sorting order down, so the canvas on top gets the first chance to catch
  // the point.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas* cv = *it;
    Vec2 cp = cv->screenToCanvas(screen);
    Entity* hit = cv->hitTest(cp);
    if (hit) return hit;
  }
  return nullptr;
}

// Climbs from the hit entity to the nearest one with an enabled Selectable, so a press on a
// button's label reaches the button. The climb ends at the entity holding the canvas. A control
// that is enabled but not interactable is still returned, so it stops the search instead of
// letting the press reach a control further up.
Selectable* UiSystem::selectableAt(Vec2 screen) const {
  for (Entity* e = raycast(screen); e; e = e->parent()) {
    for (auto* s : e->getComponents<Selectable>())
      if (s->enabled()) return s;
    if (e->getComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UiSystem::isOverInteractive(Vec2 screen) const { return raycast(screen) != nullptr; }

bool UiSystem::clickPath(const std::string& path) {
  Entity* e = engine_.findByPath(path);
  if (!e || !e->activeInHierarchy()) {
    log::warn("UI: no active element at '{}'", path);
    return false;
  }
  for (auto* s : e->getComponents<Selectable>()) {
    // The first control found that is not interactable ends the click, even if another one on the
    // entity could take it.
    if (!s->isInteractable()) return false;
    if (s->scriptClick()) return true;
  }
  return false;
}

TextInput* UiSystem::focused() const { return focused_.get(); }
Selectable* UiSystem::pressed() const { return pressed_.get(); }

void UiSystem::focus(TextInput* field) {
  TextInput* old = focused_.get();
  if (old == field) return;
  // The handle changes before endEdit(), which would otherwise still find itself focused and call
  // back here. The old field ends before the new one begins, because ending stops SDL text input
  // and beginning starts it.
  focused_.reset(field);
  if (old) old->endEdit();
  if (field) field->beginEdit();
}

void UiSystem::pointer(PointerPhase phase, Vec2 p) {
  switch (phase) {
    case PointerPhase::Down: {
      // A press still open from an earlier Down is cancelled first, so at most one control is
      // pressed at a time.
      if (auto* old = pressed_.get()) old->pointerCancel();
      pressed_.reset();
      Selectable* s = selectableAt(p);
      auto* field = dynamic_cast<TextInput*>(s);
      // A press anywhere but on the focused field ends its edit, including one on empty space or
      // on a control that is not interactable.
      if (focused_.get() && focused_.get() != field) focus(nullptr);
      if (!s || !s->isInteractable()) return;
      pressed_.reset(s);
      s->pointerDown(p);
      if (field) focus(field);
      break;
    }
    case PointerPhase::Move:
      // Moves go to the pressed control even when the pointer has left its rectangle, so a slider
      // can be dragged past its ends.
      if (auto* s = pressed_.get()) s->pointerDrag(p);
      break;
    case PointerPhase::Up: {
      Selectable* s = pressed_.get();
      // Cleared before the hook runs, so pressed() is already empty while pointerUp() is handled.
      pressed_.reset();
      if (s) s->pointerUp(p, selectableAt(p) == s);
      break;
    }
    case PointerPhase::Cancel:
      if (auto* s = pressed_.get()) s->pointerCancel();
      pressed_.reset();
      break;
  }
}

void UiSystem::text(const std::string& utf8) {
  if (auto* f = focused_.get()) f->insertText(utf8);
}

bool UiSystem::typeText(const std::string& utf8) {
  if (!focused_.get()) return false;
  // True means that a field had the focus, not that the text changed: insertText() may refuse it
  // or the limit cut it off.
  text(utf8);
  return true;
}

bool UiSystem::typeKey(const std::string& name) {
  if (!focused_.get()) return false;
  if (name == "enter") key(UiKey::Enter);
  else if (name == "escape") key(UiKey::Escape);
  else if (name == "backspace") key(UiKey::Backspace);
  else return false;
  return true;
}

// Enter submits, which announces the submission and then the end of the edit. Escape only ends the
// edit; the typed text stays.
void UiSystem::key(UiKey k) {
  auto* f = focused_.get();
  if (!f) return;
  switch (k) {
    case UiKey::Backspace: f->backspace(); break;
    case UiKey::Enter:
      f->submit();
      focus(nullptr);
      break;
    case UiKey::Escape: focus(nullptr); break;
    case UiKey::Delete: break;
  }
}

// Lets go of both controls without calling pointerCancel() or endEdit(), so no events are
// announced.
void UiSystem::reset() {
  pressed_.reset();
  focused_.reset();
}

}  // namespace dl
