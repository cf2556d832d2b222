#pragma once
// The creature's death explosion: a copy of the chosen skin's explosion template at the creature, removed
// when its idle animation has played to its end.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class PlayerInformationScriptable;

class PlayerExplosionController : public Component {
 public:
  PlayerInformationScriptable* playerInfo = nullptr;
  Handle<Entity> explosionInstance;

  void Explode();
  void DestroyExplosion();

  // The chosen skin's explosion template (empty when the profile or its skins cannot say).
  TemplateRef ChosenExplosion() const;

 private:
  Subscription loopSub_;
};

}  // namespace dl
