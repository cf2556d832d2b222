#pragma once
// The points an enemy kind is worth: sits on every enemy template and points at the shared value of
// its kind (filled from the "ScoreAmounts" document when the configuration has one).
#include "engine/core/Component.h"

namespace dl {

class FloatVariable;

class ScoreHolder : public Component {
 public:
  FloatVariable* score = nullptr;

  // The kind's points; 0 (logged once) when no value is set.
  float Score() const;

 private:
  mutable bool warned_ = false;
};

}  // namespace dl
