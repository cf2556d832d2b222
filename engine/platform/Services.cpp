/*
 * Getters that create an engine's services on demand and hand back the same ones afterwards.
 */
#include "engine/platform/Services.h"

#include "engine/core/Engine.h"

namespace dl {

PreferencesStore& preferences(Engine& engine) {
  PreferencesStore& s = engine.system<PreferencesStore>();
  // A Closed store drops writes; one already opened keeps its mode.
  if (s.mode() == PreferencesStore::Mode::Closed) s.openInMemory();
  return s;
}

Localization& localization(Engine& engine) {
  if (auto* loc = engine.findSystem<Localization>()) return *loc;
  return engine.emplaceSystem<Localization>(&preferences(engine));
}

TextResources& textResources(Engine& engine) { return engine.system<TextResources>(); }

}  // namespace dl
