/*
 * Finds components and reads their fields by name through the type registry, so callers need no
 * header of the type concerned.
 */
#include "game/Objects/Player/Collision/ContactLookup.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

Component* findComponentByTypeName(const std::string& typeName) {
  Engine* engine = Engine::currentOrNull();
  if (!engine) return nullptr;
  auto& reg = TypeRegistry::instance();
  Component* found = nullptr;
  engine->forEachEntity([&](Entity& e) {
    // Returning leaves just this callback, not the walk over the entities, so the found check
    // skips the rest and keeps the first match.
    if (found || !e.activeInHierarchy()) return;
    for (auto& c : e.components()) {
      if (c->isDestroyed()) continue;
      const TypeInfo* t = reg.typeOf(*c);
      if (t && (t->name == typeName || reg.isA(*t, typeName))) {
        found = c.get();
        return;
      }
    }
  });
  return found;
}

bool readBoolField(const Component* c, const std::string& field, bool fallback) {
  if (!c) return fallback;
  auto& reg = TypeRegistry::instance();
  const TypeInfo* t = reg.typeOf(*c);
  const FieldInfo* f = t ? reg.findField(*t, field) : nullptr;
  if (!f) return fallback;
  // The value passes through JSON, and a number such as 1 is not a boolean there: it gives the
  // fallback, not true.
  json v = f->write(*c);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

}  // namespace dl
