#pragma once
// The world being played: the selected creature of the creature selector, or nullptr when no selector
// is open or it has nothing selected (a round started on its own, a tool scene).
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

inline CreatureInformation* roundCreature() {
  return CreatureSelectorHandler::instance() ? CreatureSelectorHandler::instance()->GetSelectedCreature() : nullptr;
}

// Whether the round runs against a clock: only when a creature is selected and it has one.
inline bool roundHasLevelTimer() {
  const CreatureInformation* c = roundCreature();
  return c && c->hasLevelTimer;
}

}  // namespace dl
