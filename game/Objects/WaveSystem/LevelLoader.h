#pragma once
// Puts the selected world's level arena into the round scene when it first runs: the level drawn
// before when retrying, a random one of the world's levels otherwise.
#include "engine/core/Component.h"

namespace dl {

class BoolVariable;
class IntVariable;

class LevelLoader : public Component {
 public:
  BoolVariable* wasRetry = nullptr;
  IntVariable* maxNumberOfCoinsToSpawn = nullptr;
  IntVariable* numberOfEnemiesSpawned = nullptr;
  // The world's kill goal and whether it has one, written when the round is created so the HUD that
  // shows the goal finds them set.
  IntVariable* killGoal = nullptr;
  BoolVariable* hasKillGoal = nullptr;

  // The arena copy placed this round (nullptr before, or when nothing was placed).
  Entity* placedLevel() const { return placed_; }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  Entity* placed_ = nullptr;
};

}  // namespace dl
