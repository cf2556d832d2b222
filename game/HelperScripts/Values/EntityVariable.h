#pragma once
// A shared reference to an entity, held weakly: reading it after the entity was destroyed gives nullptr.
#include "engine/core/Callbacks.h"
#include "engine/core/Handle.h"
#include "engine/data/Asset.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class EntityVariable : public Asset {
 public:
  Handle<Entity> value;
  EntityEvent OnValueChanged;
  CallbackList<Entity*> OnValueChangedCallbacks;

  void SetValue(Entity* e);
  Entity* get() const { return value.get(); }
  operator Entity*() const { return value.get(); }
  // The referenced entity's name; empty text when there is none.
  std::string toString() const override;
};

}  // namespace dl
