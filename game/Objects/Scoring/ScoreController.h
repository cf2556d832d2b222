#pragma once
// The round score: every death heard on the enemy-killed channel adds the dead unit's points times
// (combo + 1). Bind EnemyDieCallback to the channel before the combo's handler, so that a kill is
// scored with the combo as it stood before that kill (the figure the enemy's score pop-up shows).
#include <any>

#include "engine/core/Component.h"

namespace dl {

class FloatVariable;

class ScoreController : public Component {
 public:
  FloatVariable* currentScore = nullptr;
  FloatVariable* currentCombo = nullptr;

  // payload: a TwoObject; anything else is ignored. Units without a ScoreHolder add nothing.
  void EnemyDieCallback(std::any payload);

 protected:
  void onStart() override;
};

}  // namespace dl
