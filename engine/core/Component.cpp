/*
 * Passes a component's requests on to the engine of its entity's scene, while the enabled and
 * sleep flags are kept here. The engine runs the hooks and owns the live list, the routines and
 * the destroy queue, so these methods decide only whether it must be told.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"

namespace dl {

const std::string& Component::entityName() const { return entity_->name(); }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Until the component is created and its entity placed and active, only the flag changes;
  // activateTree() reads it later, after onCreate.
  if (!entity_ || !entity_->inScene_ || !created_ || isDestroyed() || !entity_->activeInHierarchy()) return;
  if (on) engine().enableComponent(*this);
  else engine().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !isDestroyed() && entity_ && entity_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
  if (!isActiveAndEnabled()) return RoutineHandle{};  // an inactive owner cannot run routines
  return engine().routines().start(std::move(routine), this);
}
void Component::stopRoutine(const RoutineHandle& h) { engine().routines().stop(h); }
void Component::stopAllRoutines() { engine().routines().stopOwnedBy(this); }

Engine& Component::engine() const {
  if (entity_ && entity_->scene_)
    if (Engine* e = entity_->scene_->engine()) return *e;
  // Reached when the entity has no scene or the scene no engine; current() asserts that one
  // exists.
  return Engine::current();
}
const Time& Component::time() const { return engine().time(); }

void Component::destroy() { engine().destroy(*this); }

void Component::setUpdating(bool on) {
  const uint8_t before = sleepHooks_;
  sleepHooks_ = on ? uint8_t(sleepHooks_ & ~kSkipUpdate) : uint8_t(sleepHooks_ | kSkipUpdate);
  // Makes forEachLive() rebuild its slot lists. A component that isn't live is in none of them,
  // and enableComponent() bumps the version when it joins.
  if (sleepHooks_ != before && live_)
    engine().hooksChanged();
}

}  // namespace dl
