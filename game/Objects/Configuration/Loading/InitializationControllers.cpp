/*
 * Runs lists of loaders in order and shows their progress on a bar. ProgressBar reaches its
 * control through registered field names, so another control type works if it registers the same
 * fields. The asynchronous controller waits for each loader inside a coroutine, while the other
 * calls them in a plain loop. In both, the bar's value is the index of the loader just finished,
 * and OnDoneLoading follows the loop even when loaders were gone or failed.
 */
#include "game/Objects/Configuration/Loading/InitializationControllers.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

// ------------------------------------------------------------------ progress bar

namespace {
// Reads or writes a numeric field of the control through the type registry ("minValue", "maxValue", "value").
bool writeNumber(Component* c, const char* field, float v) {
  auto& reg = TypeRegistry::instance();
  const TypeInfo* t = reg.typeOf(*c);
  const FieldInfo* f = t ? reg.findField(*t, field) : nullptr;
  if (!f) return false;
  LoadContext ctx;
  ctx.file = "progress bar";
  f->read(*c, json(v), ctx, field);
  return true;
}
// A missing field and a value that is not a number both read as 0.
float readNumber(const Component* c, const char* field) {
  auto& reg = TypeRegistry::instance();
  const TypeInfo* t = reg.typeOf(*c);
  const FieldInfo* f = t ? reg.findField(*t, field) : nullptr;
  if (!f) return 0;
  json j = f->write(*c);
  return j.is_number() ? j.get<float>() : 0.0f;
}
}  // namespace

void ProgressBar::setRange(float min, float max) {
  if (!control_) return;
  if (!writeNumber(control_, "minValue", min) || !writeNumber(control_, "maxValue", max))
    log::warn("The progress bar on {} has no minimum and maximum", control_->entityName());
}

void ProgressBar::tweenTo(float v) {
  if (!control_) return;
  auto& tw = Engine::current().system<TweenEngine>();
  // A control that can be tweened has its running tween stopped first, so two tweens do not pull
  // at one value. Any other control jumps to v at once.
  if (auto* f = dynamic_cast<ITweenFloat*>(control_)) {
    tw.killByTarget(f);
    tw.value(TweenTarget<ITweenFloat>(*f, control_->lifetime()), v, 0.1f).setEase(Ease::OutSine);
  } else {
    writeNumber(control_, "value", v);
  }
}

float ProgressBar::value() const { return control_ ? readNumber(control_, "value") : 0; }
float ProgressBar::maxValue() const { return control_ ? readNumber(control_, "maxValue") : 0; }

// ------------------------------------------------------------------ start-up chain

void AsyncInitializationController::onStart() {
  ProgressBar bar(progressSlider.get());
  if (bar) {
    // Four loaders give a maximum of 3, the index of the last one, so the bar is full when that
    // one ends. The size becomes a float before 1 is taken off, so an empty list gives -1 and not
    // a huge unsigned number.
    bar.setRange(bar ? readNumber(progressSlider.get(), "minValue") : 0, static_cast<float>(loaders.size()) - 1);
    writeNumber(progressSlider.get(), "value", 0);
  }
  startRoutine(chain());
}

Routine AsyncInitializationController::chain() {
  for (size_t i = 0; i < loaders.size(); ++i) {
    AsyncLoader* loader = loaders[i].get();
    if (!loader) {
      log::warn("Loader {} of the start-up chain on {} is gone; skipping it", i, entityName());
      continue;
    }
    // The loader runs its routine as its own (so it stops safely if the loader is destroyed meanwhile);
    // the chain waits for its end however long it takes. An inactive loader runs nested in the chain.
    if (loader->isActiveAndEnabled()) {
      RoutineHandle h = loader->startRoutine(loader->Load());
      // A loader that finished at once needs no wait. The lambda may refer to h because h lives in
      // this coroutine's frame while it is suspended. The loader pointer is not used after the
      // wait, as its object may be gone by then.
      if (h.isRunning()) co_await WaitUntil{[&h] { return h.done(); }};
    } else {
      co_await loader->Load();
    }
    // Looked up again for each loader, since the control may have been destroyed during the wait.
    ProgressBar bar(progressSlider.get());
    if (bar) bar.tweenTo(static_cast<float>(i));
  }
  // Set before the event, so listeners that ask isDone() already get true.
  done_ = true;
  OnDoneLoading.invoke();
}

// New loaders go behind those already listed, and the list order is the order of loading. Running
// it twice adds no duplicates.
void AsyncInitializationController::LoadLoaders() {
  for (auto* l : engine().findComponents<AsyncLoader>(true)) {
    bool listed = false;
    for (auto& h : loaders) listed = listed || h.get() == l;
    if (!listed) loaders.emplace_back(l);
  }
}

// ------------------------------------------------------------------ result screens' chain

void InitializationController::onStart() {
  ProgressBar bar(progressSlider.get());
  if (bar) {
    bar.setRange(readNumber(progressSlider.get(), "minValue"), static_cast<float>(loaders.size()) - 1);
    writeNumber(progressSlider.get(), "value", 0);
  }
  for (size_t i = 0; i < loaders.size(); ++i) {
    Loader* loader = loaders[i].get();
    // A missing loader and one that returns false are both logged and passed over; the bar still
    // advances and the later loaders still run.
    if (!loader || !loader->Load()) log::error("Something went wrong when loading the information");
    ProgressBar b(progressSlider.get());
    // Nothing yields in this loop, so each tween is stopped by the next one and the last is the
    // one left to play.
    if (b) b.tweenTo(static_cast<float>(i));
  }
  OnDoneLoading.invoke();
}

void InitializationController::LoadLoaders() {
  for (auto* l : engine().findComponents<Loader>(true)) {
    bool listed = false;
    for (auto& h : loaders) listed = listed || h.get() == l;
    if (!listed) loaders.emplace_back(l);
  }
}

DL_REGISTER_TYPE(AsyncInitializationController, Component) {
  t.field("loaders", &AsyncInitializationController::loaders);
  t.field("OnDoneLoading", &AsyncInitializationController::OnDoneLoading);
  t.field("progressSlider", &AsyncInitializationController::progressSlider);
  t.method("LoadLoaders", &AsyncInitializationController::LoadLoaders);
}
DL_REGISTER_TYPE(InitializationController, Component) {
  t.field("loaders", &InitializationController::loaders);
  t.field("OnDoneLoading", &InitializationController::OnDoneLoading);
  t.field("progressSlider", &InitializationController::progressSlider);
  t.method("LoadLoaders", &InitializationController::LoadLoaders);
}

}  // namespace dl
