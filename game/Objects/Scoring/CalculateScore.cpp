/*
 * Settles a finished round in one call to Load. It clears the new-high-score flag, writes the time
 * figure and copies the kill score into the overall score. The selected creature's stored high
 * score is then raised if the round beat it, with wholePoints turning the float score into the int
 * that is compared and stored. The order matters: the high score step reads back the overall score
 * written just before it.
 */
#include "game/Objects/Scoring/CalculateScore.h"

#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

int CalculateScore::wholePoints(float score) {
  // NaN fails the comparison too, so it counts as 0 just like minus infinity.
  if (!std::isfinite(score)) return score > 0 ? INT_MAX : 0;
  float t = std::trunc(score);
  // INT_MAX becomes 2147483648 as a float, so the test must be >=: the next smaller float,
  // 2147483520, still fits an int.
  if (t >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

bool CalculateScore::Load() {
  if (hasBeatHighscore) hasBeatHighscore->SetValue(false);

  if (timeUsed && timeLeft && levelTime) {
    // Kept as the end screen expects it: the time left, in whole seconds (halves to even).
    float level = levelTime->value;
    float used = level - (level - timeLeft->value);
    timeUsed->SetValue(std::nearbyint(used));
  } else if (timeUsed) {
    log::warn("CalculateScore on {}: no time left or level time; the time figure is left as it is", entityName());
  }

  if (!overallScore) {
    log::warn("CalculateScore on {} has no overallScore to write", entityName());
  } else {
    if (!killScore) log::warn("CalculateScore on {} has no killScore: the overall score is 0", entityName());
    overallScore->SetValue(killScore ? killScore->value : 0);
  }

  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* creature = selector ? selector->GetSelectedCreature() : nullptr;
  if (!creature) {
    log::warn("CalculateScore on {}: no selected creature; no high score is kept", entityName());
    return true;
  }
  if (creature->highScore && overallScore) {
    int score = wholePoints(overallScore->value);
    // Only a strictly higher score counts: 120.9 is cut to 120 and does not beat a stored 120.
    if (creature->highScore->LatestValue() < score) {
      creature->highScore->SetValue(score);
      if (hasBeatHighscore) hasBeatHighscore->SetValue(true);
    }
  }
  // Runs whether or not a new high score was set, but after the write when there was one.
  creature->UpdateLockStatus();
  return true;
}

DL_REGISTER_TYPE(CalculateScore, Loader) {
  t.field("timeLeft", &CalculateScore::timeLeft);
  t.field("levelTime", &CalculateScore::levelTime);
  t.field("timeUsed", &CalculateScore::timeUsed);
  t.field("killScore", &CalculateScore::killScore);
  t.field("overallScore", &CalculateScore::overallScore);
  t.field("hasBeatHighscore", &CalculateScore::hasBeatHighscore);
}

}  // namespace dl
