#pragma once
// One wave of a level flow: an ordered list of steps run one after another. A step that is done at
// placement lets the next one be placed at once; a step that is not yet done holds the rest back.
#include <memory>
#include <vector>

#include "engine/data/Asset.h"
#include "game/Objects/WaveSystem/Step.h"

namespace dl {

class Wave : public Asset {
 public:
  int currentStep = 0;  // equals the step count once every step is done
  std::vector<Step*> steps;

  void ResetVariables();
  SpawnedEntities Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent);
  void EnemyKilled();
  // Advances at most one step per call.
  bool IsWaveDone();
  bool TickTimer(float timeDelta);

  // Appends a step built at run time (the arcade document); the wave keeps it alive.
  void AddStep(std::shared_ptr<Step> step);

 private:
  bool pastLastStep() const { return currentStep < 0 || currentStep >= static_cast<int>(steps.size()); }
  std::vector<std::shared_ptr<Step>> ownedSteps_;
};

}  // namespace dl
