#pragma once
// Small lookups the contact code shares: an interface on an entity or above it, a component found by its
// registered type name, and a bool field read through the type registry (for components of subsystems
// this code must not depend on at compile time).
#include <string>

#include "engine/core/Entity.h"

namespace dl {

// The first live component implementing I on `e` or one of its ancestors.
template <class I> I* findInParents(Entity* e) {
  for (Entity* cur = e; cur; cur = cur->parent())
    for (auto& c : cur->components())
      if (!c->isDestroyed())
        if (auto* i = dynamic_cast<I*>(c.get())) return i;
  return nullptr;
}

// The first component of the open scenes whose registered type is `typeName` (or derives from it).
Component* findComponentByTypeName(const std::string& typeName);
// The named bool field of `c` as the type registry writes it; `fallback` when absent or not a bool.
bool readBoolField(const Component* c, const std::string& field, bool fallback = false);

}  // namespace dl
