/*
 * Times the window in which a part can be struck. StartAttackableState opens it and
 * EndAttackableState closes it, reached from the timer in update or from the part's OnDeathAction.
 * The collision code reads only the flag; the label and the shields are switched along with it.
 * DoneBeingVulnerable then lets the fight controller choose the next part.
 */
#include "game/Objects/Bosses/Snake/SnakeBossAttackStatusController.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Bosses/Snake/SnakeBodyController.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"

namespace dl {

void SnakeBossAttackStatusController::onCreate() {
  if (!snakeBodyController.get()) snakeBodyController.reset(getComponent<SnakeBodyController>());
  // A part's death ends its window, open or not.
  if (SnakeBodyController* body = snakeBodyController.get())
    deathLink_ = body->OnDeathAction.add([this](Entity*) { EndAttackableState(); }, this, 0, lifetime());
  if (WorldLabel* label = meshCountdown.get()) label->entity().setActive(false);
}

void SnakeBossAttackStatusController::StartAttackableState(float lifeTime) {
  isAttackable = true;
  timerTillEnd = lifeTime;
  OnAttackableStateChange.invoke(true);
  if (WorldLabel* label = meshCountdown.get()) label->entity().setActive(true);
  Entity* lowered = Engine::current().system<Random>().value01() > 0.5f ? leftShield.get() : rightShield.get();
  if (lowered) lowered->setActive(false);
}

void SnakeBossAttackStatusController::update() {
  if (!isAttackable) return;
  // Shows whole seconds counting the one in progress: 4.3 left reads 5, and 0.4 reads 1.
  if (WorldLabel* label = meshCountdown.get()) label->SetText(std::to_string(int(std::floor(timerTillEnd)) + 1));
  const float r = planningSpeedRatio ? planningSpeedRatio->value : 1.0f;
  // A ratio of 0 holds the window open, since the time left stops falling.
  timerTillEnd -= time().deltaTime * r;
  if (timerTillEnd < 0) EndAttackableState();
}

// Also runs when a part dies with its window closed. Both events fire then too, but the fight
// controller is subscribed only to the part it opened.
void SnakeBossAttackStatusController::EndAttackableState() {
  if (WorldLabel* label = meshCountdown.get()) label->entity().setActive(false);
  isAttackable = false;
  if (Entity* l = leftShield.get()) l->setActive(true);
  if (Entity* r = rightShield.get()) r->setActive(true);
  OnAttackableStateChange.invoke(false);
  // Must stay last: the listener may open a new window on this same part at once, and clearing the
  // flag or raising the shields afterwards would undo it.
  DoneBeingVulnerable.invoke();
}

DL_REGISTER_TYPE(SnakeBossAttackStatusController, Component) {
  t.field("isAttackable", &SnakeBossAttackStatusController::isAttackable);
  t.field("timerTillEnd", &SnakeBossAttackStatusController::timerTillEnd);
  t.field("meshCountdown", &SnakeBossAttackStatusController::meshCountdown);
  t.field("planningSpeedRatio", &SnakeBossAttackStatusController::planningSpeedRatio);
  t.field("leftShield", &SnakeBossAttackStatusController::leftShield);
  t.field("rightShield", &SnakeBossAttackStatusController::rightShield);
  t.field("OnAttackableStateChange", &SnakeBossAttackStatusController::OnAttackableStateChange);
  t.method("StartAttackableState", &SnakeBossAttackStatusController::StartAttackableState);
  t.method("EndAttackableState", &SnakeBossAttackStatusController::EndAttackableState);
}

}  // namespace dl
