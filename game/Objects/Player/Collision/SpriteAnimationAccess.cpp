/*
 * Reaches the sprite animation handler by its registered type name, without including its class. A
 * caller finds the component, then plays its outro by method name or asks for its loop list. The
 * list comes from a lookup function that is held once for the whole process.
 */
#include "game/Objects/Player/Collision/SpriteAnimationAccess.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace {
constexpr const char* kHandlerType = "SingleSpriteAnimationHandler";

// The function-local static is built on first use, so a lookup can be installed even during
// another file's static initialisation.
std::function<CallbackList<>*(Component&)>& loopLookup() {
  static std::function<CallbackList<>*(Component&)> fn;
  return fn;
}

// Searches depth first: the entity's own components, then each child's whole subtree in order.
Component* handlerOn(Entity& e) {
  auto& reg = TypeRegistry::instance();
  for (auto& c : e.components()) {
    if (c->isDestroyed()) continue;
    const TypeInfo* t = reg.typeOf(*c);
    if (t && (t->name == kHandlerType || reg.isA(*t, kHandlerType))) return c.get();
  }
  for (Entity* ch : e.children())
    if (Component* c = handlerOn(*ch)) return c;
  return nullptr;
}
}  // namespace

Component* findSpriteAnimationHandler(Entity& e) { return handlerOn(e); }

void showSpriteAnimationOutro(Component& handler) {
  auto& reg = TypeRegistry::instance();
  const TypeInfo* t = reg.typeOf(handler);
  const MethodInfo* m = t ? reg.findMethod(*t, "ShowOutro") : nullptr;
  if (!m) {
    log::warn("{} has no ShowOutro operation", handler.entityName());
    return;
  }
  m->invoke(handler, BoundArg{});
}

CallbackList<>* spriteAnimationLoopList(Component& handler) { return loopLookup() ? loopLookup()(handler) : nullptr; }

void setSpriteAnimationLoopList(std::function<CallbackList<>*(Component&)> lookup) { loopLookup() = std::move(lookup); }

}  // namespace dl
