/*
 * Combines a control's own flag with its component state and the fade groups above it, and
 * registers the flag as a data field.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/FadeGroup.h"

namespace dl {

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && fadeStateOf(entity()).interactable;
}

DL_REGISTER_ABSTRACT(Selectable, Component) {
  t.field("interactable", &Selectable::interactable);
}

}  // namespace dl
