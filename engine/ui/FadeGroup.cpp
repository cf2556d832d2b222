#include "engine/ui/FadeGroup.h"

#include <vector>

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

FadeState applyFadeGroup(FadeState s, const Entity& e) {
  for (auto* g : e.getComponents<FadeGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) s = FadeState{};
    s.alpha *= clamp01(g->alpha);
    s.interactable = s.interactable && g->interactable;
    s.blocksHits = s.blocksHits && g->blocksHits;
  }
  return s;
}

FadeState fadeStateOf(const Entity& e) {
  std::vector<const Entity*> chain;
  for (const Entity* p = &e; p; p = p->parent()) chain.push_back(p);
  FadeState s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = applyFadeGroup(s, **it);
  return s;
}

DL_REGISTER_TYPE(FadeGroup, Component) {
  t.field("alpha", &FadeGroup::alpha);
  t.field("interactable", &FadeGroup::interactable);
  t.field("blocksHits", &FadeGroup::blocksHits);
  t.field("ignoreParentGroups", &FadeGroup::ignoreParentGroups);
}

}  // namespace dl
