#pragma once
// What the creature's weapon and explosion need of the world-sprite animation handler
// (SingleSpriteAnimationHandler): play the outro, and a callback list for the end of each loop.
// The handler lives in the presentation helpers; this small seam keeps the contact code free of them.
// The default plays the outro through the handler's registered "ShowOutro" operation; the loop list
// must be supplied by the presentation code (setSpriteAnimationLoopList) and is null until then.
#include <functional>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"

namespace dl {

// The handler component on `e` or below it (by registered type name), or nullptr.
Component* findSpriteAnimationHandler(Entity& e);
void showSpriteAnimationOutro(Component& handler);
// The list invoked when a loop of the handler's current phase ends; nullptr when unknown.
CallbackList<>* spriteAnimationLoopList(Component& handler);
void setSpriteAnimationLoopList(std::function<CallbackList<>*(Component&)> lookup);

}  // namespace dl
