#pragma once
// A weak point of an enemy: OnDeath(gameObject), bound to a death or hit list, forwards the entity to
// OnGotHit for whatever the template binds there.
#include "engine/core/Component.h"
#include "game/HelperScripts/EventSystem/Events.h"

namespace dl {

class BackstabPointController : public Component {
 public:
  EntityEvent OnGotHit;

  void OnDeath(Entity* gameObject) { OnGotHit.invoke(gameObject); }
};

}  // namespace dl
