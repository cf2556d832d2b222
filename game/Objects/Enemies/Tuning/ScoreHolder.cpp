/*
 * Reads the points from the shared value at each call, so a later change to that value counts at
 * once.
 */
#include "game/Objects/Enemies/Tuning/ScoreHolder.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/FloatVariable.h"

namespace dl {

float ScoreHolder::Score() const {
  if (score) return score->value;
  // The flag is mutable so that this const getter can set it.
  if (!warned_) {
    warned_ = true;
    log::warn("ScoreHolder on {} has no score value: it is worth 0 points", entityName());
  }
  return 0;
}

DL_REGISTER_TYPE(ScoreHolder, Component) { t.field("score", &ScoreHolder::score); }

}  // namespace dl
