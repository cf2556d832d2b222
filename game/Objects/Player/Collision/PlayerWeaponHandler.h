#pragma once
// The creature's weapon: a strike plays the weapon animation's outro, which returns to idle at the end of
// its loop.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class SingleSpriteAnimationHandler;

class PlayerWeaponHandler : public Component {
 public:
  Handle<SingleSpriteAnimationHandler> animationHandler;  // the weapon's; found below when not set

  void Attack();
  void Idle();

 protected:
  void onCreate() override;

 private:
  Subscription idleSub_;
};

}  // namespace dl
