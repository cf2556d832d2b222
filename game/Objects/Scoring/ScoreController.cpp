/*
 * Adds up the round's score from kill events. onStart sets the shared score to 0, and
 * EnemyDieCallback adds points for each kill that has a living cause and a dead unit with a
 * ScoreHolder.
 */
#include "game/Objects/Scoring/ScoreController.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Enemies/Tuning/ScoreHolder.h"

namespace dl {

void ScoreController::onStart() {
  if (currentScore) currentScore->SetValue(0);
  else log::warn("ScoreController on {} has no currentScore: kills are not scored", entityName());
}

void ScoreController::EnemyDieCallback(std::any payload) {
  const TwoObject* kill = payloadAs<TwoObject>(payload);
  // A death nobody caused (an enemy ending itself) is not the player's kill and scores nothing.
  if (!kill || !kill->attackee.get()) return;
  Entity* dead = kill->attacked.get();
  if (!dead || !currentScore) return;
  const ScoreHolder* holder = dead->getComponent<ScoreHolder>();
  if (!holder) return;
  float combo = currentCombo ? currentCombo->value : 0;
  // A unit worth 10 points scores 10 at combo 0 and 30 at combo 2. Without a combo value the
  // factor is 1.
  currentScore->Add(holder->Score() * (combo + 1));
}

DL_REGISTER_TYPE(ScoreController, Component) {
  t.field("currentScore", &ScoreController::currentScore);
  t.field("currentCombo", &ScoreController::currentCombo);
  t.method("EnemyDieCallback", &ScoreController::EnemyDieCallback);
}

}  // namespace dl
