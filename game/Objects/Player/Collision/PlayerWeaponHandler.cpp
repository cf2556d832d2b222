/*
 * Starts the weapon animation's outro on a strike and waits for one end of loop, using a handler
 * set in the scene data or found in onCreate.
 */
#include "game/Objects/Player/Collision/PlayerWeaponHandler.h"

#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Presentation/AnimationHandlers.h"

namespace dl {

void PlayerWeaponHandler::onCreate() {
  if (!animationHandler.get())
    animationHandler = Handle<SingleSpriteAnimationHandler>(getComponentInChildren<SingleSpriteAnimationHandler>());
}

void PlayerWeaponHandler::Attack() {
  SingleSpriteAnimationHandler* handler = animationHandler.get();
  if (!handler) return;
  handler->ShowOutro();
  // One registration at a time: a strike during the outro does not stack a second Idle.
  idleSub_ = handler->OnFinishedLoop.add([this] { Idle(); }, this, 0, lifetime());
}

// Ends the wait that Attack began, so later loops of the animation do not call back until the next
// strike.
void PlayerWeaponHandler::Idle() { idleSub_.reset(); }

DL_REGISTER_TYPE(PlayerWeaponHandler, Component) {
  t.field("animationHandler", &PlayerWeaponHandler::animationHandler);
  t.method("Attack", &PlayerWeaponHandler::Attack);
  t.method("Idle", &PlayerWeaponHandler::Idle);
}

}  // namespace dl
