#include "engine/ui/FadeGroup.h"

#include <vector>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

FadeState applyFadeGroup(FadeState s, const Entity& e) {
  // Runs for every element, every frame: most have no group, and the entity remembers that.
  if (!e.getComponent<FadeGroup>()) return s;
  for (auto& c : e.components()) {
    if (c->isDestroyed()) continue;
    auto* g = componentCast<const FadeGroup>(c.get());
    if (!g || !g->enabled()) continue;
    if (g->ignoreParentGroups) s = FadeState{};
    s.alpha *= clamp01(g->alpha);
    s.interactable = s.interactable && g->interactable;
    s.blocksHits = s.blocksHits && g->blocksHits;
  }
  return s;
}

// Groups apply from the root down; recursion keeps the walk free of allocations.
FadeState fadeStateOf(const Entity& e) {
  FadeState s = e.parent() ? fadeStateOf(*e.parent()) : FadeState{};
  return applyFadeGroup(s, e);
}

DL_REGISTER_TYPE(FadeGroup, Component) {
  t.field("alpha", &FadeGroup::alpha);
  t.field("interactable", &FadeGroup::interactable);
  t.field("blocksHits", &FadeGroup::blocksHits);
  t.field("ignoreParentGroups", &FadeGroup::ignoreParentGroups);
}

}  // namespace dl
