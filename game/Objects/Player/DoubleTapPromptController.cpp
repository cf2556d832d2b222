/*
 * Fades a prompt in after a wait and then pulses it until it is hidden. update counts the wait and
 * starts the fade-in, whose completion calls StartLoop. OnCreatedPath stops both tweens, fades the
 * group out and resets timer and isVisible, which lets update begin again. The dash counter's
 * change event leads there through CheckNumberOfDashes when the count is zero.
 */
#include "game/Objects/Player/DoubleTapPromptController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/FadeGroup.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"

namespace dl {

void DoubleTapPromptController::onCreate() {
  group.reset(entity().getComponent<FadeGroup>());
  if (!group) log::warn("{}: DoubleTapPromptController has no FadeGroup", entityName());
  if (numberOfDashesCreated)
    subs_.add(numberOfDashesCreated->OnValueChangedCallbacks.add([this] { CheckNumberOfDashes(); }, this, 0, lifetime()));
}

void DoubleTapPromptController::onDestroy() {
  subs_.clear();
  // The tweens act on the group and the fade-in's callback captures this component, so they are
  // stopped along with it.
  if (FadeGroup* g = group.get()) Engine::current().system<TweenEngine>().killByTarget(g);
  Engine::current().system<TweenEngine>().killById(kLoopId);
}

void DoubleTapPromptController::update() {
  if (isVisible || !numberOfDashesCreated || numberOfDashesCreated->value < 1) return;
  // Returning before the timer changes means time outside Planning is not counted, but what was
  // already counted is kept.
  if (!gameState || gameState->value != GameState::Planning) return;
  timer += time().deltaTime;
  if (timer < timeToWait) return;
  if (FadeGroup* g = group.get())
    Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, fadeTime).onComplete([this, life = lifetime()] {
      if (!life.expired()) StartLoop();
    });
  // Set when the fade-in starts, not when it ends; otherwise update would go on counting and could
  // start a second fade over the first.
  isVisible = true;
  timer = 0;
}

void DoubleTapPromptController::StartLoop() {
  FadeGroup* g = group.get();
  if (!g) return;
  auto seq = Engine::current().system<TweenEngine>().sequence();
  // With the defaults the alpha goes from 1 to 0.5 in one second and back to 1 in the next, so a
  // pulse lasts two seconds.
  seq.append(Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, middleFadeAmount, fadeTime).setEase(Ease::Flash));
  seq.append(Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 1, fadeTime).setEase(Ease::Flash));
  seq.setLoops(-1).setId(kLoopId).setTarget(g->lifetime());
}

void DoubleTapPromptController::OnCreatedPath() {
  if (FadeGroup* g = group.get()) {
    // Both the fade-in and the pulse must stop before the fade-out, or they would keep writing the
    // same alpha.
    Engine::current().system<TweenEngine>().killByTarget(g);
    Engine::current().system<TweenEngine>().killById(kLoopId);
    Engine::current().system<TweenEngine>().fade({*g, g->lifetime()}, 0, kHideTime);
  } else {
    Engine::current().system<TweenEngine>().killById(kLoopId);
  }
  timer = 0;
  isVisible = false;
}

void DoubleTapPromptController::CheckNumberOfDashes() {
  if (numberOfDashesCreated && numberOfDashesCreated->value == 0) OnCreatedPath();
}

DL_REGISTER_TYPE(DoubleTapPromptController, Component) {
  using D = DoubleTapPromptController;
  t.field("gameState", &D::gameState);
  t.field("fadeTime", &D::fadeTime);
  t.field("middleFadeAmount", &D::middleFadeAmount);
  t.field("timeToWait", &D::timeToWait);
  t.field("numberOfDashesCreated", &D::numberOfDashesCreated);
  t.field("timer", &D::timer);
  t.field("isVisible", &D::isVisible);
  t.method("OnCreatedPath", &D::OnCreatedPath);
  t.method("CheckNumberOfDashes", &D::CheckNumberOfDashes);
  t.method("StartLoop", &D::StartLoop);
}

}  // namespace dl
