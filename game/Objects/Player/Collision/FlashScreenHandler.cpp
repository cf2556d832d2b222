/*
 * Plays a two-step fade on a FadeGroup and reports its end through OnDoneFlash. onCreate claims a
 * per-engine slot that instance() reads, so callers can reach the handler without holding a
 * reference. Flash relies on the group set in the scene data or looked up in onCreate.
 */
#include "game/Objects/Player/Collision/FlashScreenHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/FadeGroup.h"

namespace dl {
namespace {
// Per engine: the one FlashScreenHandler of its game (empty again once it is destroyed).
struct TheFlashScreenHandler {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Game3;
  Handle<FlashScreenHandler> instance;
};
}

// The address keeps the id different for each live handler, so killById in Flash ends just this
// handler's own sequence.
std::string FlashScreenHandler::flashId() const { return "FlashScreen" + std::to_string(reinterpret_cast<uintptr_t>(this)); }

FlashScreenHandler* FlashScreenHandler::instance() { return Engine::current().system<TheFlashScreenHandler>().instance.get(); }

void FlashScreenHandler::onCreate() {
  Handle<FlashScreenHandler>& one = engine().system<TheFlashScreenHandler>().instance;
  // An empty slot, or one already holding this component, is claimed below; otherwise this returns
  // before touching the slot.
  if (one.get() && one.get() != this) {
    entity().destroy();
    return;
  }
  one = Handle<FlashScreenHandler>(this);
  if (!group.get()) group = Handle<FadeGroup>(getComponent<FadeGroup>());
}

void FlashScreenHandler::Flash() {
  FadeGroup* g = group.get();
  if (!g) {
    log::warn("FlashScreenHandler on {} has no fade group", entityName());
    // Invoked here too, so a listener waiting for the flash to end is not left hanging when
    // nothing can be faded.
    OnDoneFlash.invoke();
    return;
  }
  auto& tw = Engine::current().system<TweenEngine>();
  // A flash asked for during another starts over from where the group is.
  tw.killById(flashId());
  tw.killByTarget(g);
  tw.sequence()
      .append(tw.fade(TweenTarget<ITweenAlpha>(*g, g->lifetime()), maxFade, flashDuration))
      .append(tw.fade(TweenTarget<ITweenAlpha>(*g, g->lifetime()), 0, flashDuration))
      .appendCallback([this] { OnDoneFlash.invoke(); })
      .setId(flashId())
      .setTarget(lifetime());
}

DL_REGISTER_TYPE(FlashScreenHandler, Component) {
  t.field("group", &FlashScreenHandler::group);
  t.field("flashDuration", &FlashScreenHandler::flashDuration);
  t.field("maxFade", &FlashScreenHandler::maxFade);
  t.field("OnDoneFlash", &FlashScreenHandler::OnDoneFlash);
  t.method("Flash", &FlashScreenHandler::Flash);
}

}  // namespace dl
