/*
 * Copies a template at the component's own position, or destroys an entity after a last event.
 */
#include "game/HelperScripts/Pools/EntityHelpers.h"

#include "engine/core/Entity.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

Entity* InstantiateEntity::InstantiateEntityCallback(const TemplateRef& templ) {
  return instantiate(templ, entity().position(), 0, parentTransform.get(), entity().scene());
}

void DestroyCallback::DestroyThis() {
  // Runs before the destroy call, so the bound reactions can still use the entity.
  OnDestroyThis.invoke();
  entity().destroy();
}

DL_REGISTER_TYPE(InstantiateEntity, Component) {
  t.field("parentTransform", &InstantiateEntity::parentTransform);
  // The registered name leads to InstantiateByName, which takes a plain string and wraps it in a
  // TemplateRef.
  t.method("InstantiateEntityCallback", &InstantiateEntity::InstantiateByName);
}

DL_REGISTER_TYPE(DestroyCallback, Component) {
  t.field("OnDestroyThis", &DestroyCallback::OnDestroyThis);
  t.method("DestroyThis", &DestroyCallback::DestroyThis);
}

}  // namespace dl
