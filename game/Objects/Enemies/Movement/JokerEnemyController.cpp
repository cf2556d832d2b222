/*
 * Alternates an enemy between its joker form and a randomly drawn borrowed kind by enabling
 * movement controllers and activating look entities. The update countdown decides when: from a
 * borrowed kind it goes back through enterJokerForm, from the joker form it draws a kind and calls
 * activateType. Both paths go through DeactiveType, which swaps the controllers and hides the
 * looks before the new look is shown. currentIndex, currentEnemyType and currentRenderer carry the
 * state between changes.
 */
#include "game/Objects/Enemies/Movement/JokerEnemyController.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"

namespace dl {

namespace {
void show(const Handle<Entity>& look, bool on) {
  if (Entity* e = look.get()) e->setActive(on);
}
void enable(const Handle<EnemyMovementController>& c, bool on) {
  if (EnemyMovementController* m = c.get()) m->setEnabled(on);
}
}  // namespace

void JokerEnemyController::onCreate() {
  // Drawn once per enemy, so several jokers do not change in step: a period of 2 with variance 1
  // lands between 1 and 3 seconds.
  timeBetweenChanges += Engine::current().system<Random>().range(-varianceForTime, varianceForTime);
  changeTimer = timeBetweenChanges;
  // This index only takes part in the first draw: if update draws the same one, the enemy stays a
  // joker for another period.
  currentIndex = Engine::current().system<Random>().range(0, typeCount());
  // No borrowed kind moves and no kind look shows before the first change.
  EnemyMovementController* own = jokerMovementController.get();
  for (auto& type : movementTypes)
    if (type.get() != own) enable(type, false);
  for (auto& look : rendererPerType) show(look, false);
  if (typeCount() == 0) log::warn("{}: joker without movement types: it keeps its joker form", entityName());
  show(jokerRenderer, true);
  isJokerForm = true;
  enable(jokerMovementController, true);
}

void JokerEnemyController::playChangeEffect() {
  if (ParticleEmitter* fx = changeEffect.get()) fx->Play();
}

void JokerEnemyController::DeactiveType(int k) {
  show(jokerRenderer, false);
  // Disabled before the new kind is enabled, so when k is the kind already in use it ends up
  // enabled. An index out of range keeps the handle and likewise enables the same kind again.
  enable(currentEnemyType, false);
  if (k >= 0 && k < typeCount()) currentEnemyType = movementTypes[static_cast<size_t>(k)];
  enable(currentEnemyType, true);
  show(currentRenderer, false);
}

void JokerEnemyController::activateType(int i) {
  DeactiveType(i);
  // A kind without a matching look gets an empty handle, so nothing is shown for it.
  currentRenderer = i < static_cast<int>(rendererPerType.size()) ? rendererPerType[static_cast<size_t>(i)] : nullptr;
  show(currentRenderer, true);
}

void JokerEnemyController::enterJokerForm() {
  DeactiveType(currentIndex);
  playChangeEffect();
  // Matches no kind, so the next draw is accepted even if it repeats the last one.
  currentIndex = -1;
  changeTimer = timeBetweenChanges;
  show(jokerRenderer, true);
  isJokerForm = true;
  enable(jokerMovementController, true);
}

void JokerEnemyController::update() {
  float r = planningRatio ? planningRatio->value : 1.0f;
  // With a period of 2 seconds and a ratio of 0.5, a change comes after 4 seconds of game time.
  changeTimer -= time().deltaTime * r;
  if (changeTimer > 0) return;
  if (!isJokerForm) {
    enterJokerForm();
    return;
  }
  if (typeCount() > 0) {
    int i = Engine::current().system<Random>().range(0, typeCount());
    if (i != currentIndex) {
      enable(jokerMovementController, false);
      isJokerForm = false;
      playChangeEffect();
      activateType(i);
      currentIndex = i;
    }
  }
  // Restarted even when nothing changed, otherwise a new draw would follow on the next frame.
  changeTimer = timeBetweenChanges;
}

DL_REGISTER_TYPE(JokerEnemyController, Component) {
  t.field("currentEnemyType", &JokerEnemyController::currentEnemyType);
  t.field("jokerMovementController", &JokerEnemyController::jokerMovementController);
  t.field("movementTypes", &JokerEnemyController::movementTypes);
  t.field("planningRatio", &JokerEnemyController::planningRatio);
  t.field("jokerRenderer", &JokerEnemyController::jokerRenderer);
  t.field("rendererPerType", &JokerEnemyController::rendererPerType);
  t.field("currentRenderer", &JokerEnemyController::currentRenderer);
  t.field("changeEffect", &JokerEnemyController::changeEffect);
  t.field("currentIndex", &JokerEnemyController::currentIndex);
  t.field("isJokerForm", &JokerEnemyController::isJokerForm);
  t.field("timeBetweenChanges", &JokerEnemyController::timeBetweenChanges);
  t.field("varianceForTime", &JokerEnemyController::varianceForTime);
  t.field("changeTimer", &JokerEnemyController::changeTimer);
  t.method("DeactiveType", &JokerEnemyController::DeactiveType);
}

}  // namespace dl
