/*
 * Keeps a move count and a limit in shared value objects and announces when the count reaches the
 * limit. Creation zeroes the count and loads the selected creature's limit; after that each OnMove
 * call counts, refreshes the remaining moves and tests for the end. The value objects are
 * optional, and a missing one skips the work that needs it.
 */
#include "game/Objects/Player/MovementLimiter.h"

#include <any>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

void MovementLimiter::onCreate() {
  if (numberOfMoves) numberOfMoves->SetValue(0);
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* creature = selector ? selector->GetSelectedCreature() : nullptr;
  // Without a creature the limit keeps the value it already held, and neither the remaining moves
  // nor OnNoMoveLimit is touched.
  if (!creature) {
    log::warn("{}: MovementLimiter finds no selected creature; the move limit stays {}", entityName(),
              maxNumberOfMoves ? maxNumberOfMoves->value : 0);
    return;
  }
  if (maxNumberOfMoves) maxNumberOfMoves->SetValue(creature->MaxNumberOfMoves);
  showRemaining();
  if (creature->MaxNumberOfMoves <= 0) OnNoMoveLimit.invoke();
}

void MovementLimiter::showRemaining() {
  if (!remainingMoves || !numberOfMoves || !maxNumberOfMoves) return;
  // A limit of 5 with 3 moves counted leaves 2; a count past the limit would go negative and is
  // shown as 0.
  const int left = maxNumberOfMoves->value > 0 ? maxNumberOfMoves->value - numberOfMoves->value : 0;
  remainingMoves->SetValue(static_cast<float>(left > 0 ? left : 0));
}

void MovementLimiter::OnMove() {
  if (!numberOfMoves || !maxNumberOfMoves) return;
  if (isCalculating && isCalculating->value) numberOfMoves->Add(1);
  showRemaining();
  // A world without a move limit has MaxNumberOfMoves 0: its moves are counted but never end the round.
  if (maxNumberOfMoves->value <= 0) return;
  if (numberOfMoves->value >= maxNumberOfMoves->value && !hasCalledEvent) {
    // Set before the call, so a listener that leads back into OnMove cannot fire the event twice.
    hasCalledEvent = true;
    if (OnGameFinished) OnGameFinished->Call(std::any(std::string(kFinishedText)));
  }
}

DL_REGISTER_TYPE(MovementLimiter, Component) {
  t.field("hasCalledEvent", &MovementLimiter::hasCalledEvent);
  t.field("numberOfMoves", &MovementLimiter::numberOfMoves);
  t.field("maxNumberOfMoves", &MovementLimiter::maxNumberOfMoves);
  t.field("OnGameFinished", &MovementLimiter::OnGameFinished);
  t.field("isCalculating", &MovementLimiter::isCalculating);
  t.field("remainingMoves", &MovementLimiter::remainingMoves);
  t.field("OnNoMoveLimit", &MovementLimiter::OnNoMoveLimit);
  t.method("OnMove", &MovementLimiter::OnMove);
}

}  // namespace dl
