#pragma once
// Components that make or remove entities on request from bound lists.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"

namespace dl {

// Copies a template at its own position (identity rotation) under `parentTransform`
// (the copy becomes a root of the scene when none is set).
class InstantiateEntity : public Component {
 public:
  Handle<Entity> parentTransform;

  Entity* InstantiateEntityCallback(const TemplateRef& templ);
  void InstantiateByName(const std::string& templateName) { InstantiateEntityCallback(TemplateRef{templateName}); }
};

// Fires OnDestroyThis, then destroys its own entity.
class DestroyCallback : public Component {
 public:
  BoundEvent<> OnDestroyThis;

  void DestroyThis();
};

}  // namespace dl
