#pragma once
// The end of a round, run once by the result screen's chain of synchronous loaders (before the
// loaders that read its results): the overall score, the time figure of the end screen, the selected
// world's high score, and that world's lock state.
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class BoolVariable;
class FloatVariable;

class CalculateScore : public Loader {
 public:
  FloatVariable* timeLeft = nullptr;
  FloatVariable* levelTime = nullptr;
  FloatVariable* timeUsed = nullptr;
  FloatVariable* killScore = nullptr;
  FloatVariable* overallScore = nullptr;
  BoolVariable* hasBeatHighscore = nullptr;

  // Always reports success: a missing value or world is logged and its step skipped.
  bool Load() override;

  // The whole points a score counts for as a high score: truncated, and kept inside the stored range.
  static int wholePoints(float score);
};

}  // namespace dl
