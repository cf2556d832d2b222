/*
 * Runs a wave's steps in order, with currentStep naming the one in progress. Spawn places steps
 * until one is not yet done, and kills and ticks go to that step. IsWaveDone moves past it once it
 * is done, and Spawn must then be called again to place what follows.
 */
#include "game/Objects/WaveSystem/Wave.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void Wave::ResetVariables() {
  currentStep = 0;
  for (Step* s : steps)
    if (s) s->ResetVariables();
}

SpawnedEntities Wave::Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) {
  SpawnedEntities placed;
  while (!pastLastStep()) {
    Step* step = steps[static_cast<size_t>(currentStep)];
    if (step) {
      SpawnedEntities more = step->Spawn(spawnPositions, spawnParent);
      placed.insert(placed.end(), more.begin(), more.end());
      // Take steps of 3 enemies, a wait for 3 kills, then 2 enemies: the first call places 3 and
      // stops at index 1. After the kills IsWaveDone moves to 2, and the next call places the last
      // 2.
      if (!step->IsStepDone()) break;
    } else {
      log::warn("Wave {}: step {} is empty and is passed over", name(), currentStep);
    }
    currentStep += 1;
  }
  return placed;
}

void Wave::EnemyKilled() {
  if (pastLastStep()) return;
  if (Step* s = steps[static_cast<size_t>(currentStep)]) s->EnemyKilled();
}

bool Wave::IsWaveDone() {
  if (currentStep >= static_cast<int>(steps.size())) return true;
  Step* s = steps[static_cast<size_t>(currentStep)];
  if (s && !s->IsStepDone()) return false;
  // This query changes state: false after a move means that steps are left to place.
  currentStep += 1;
  return currentStep >= static_cast<int>(steps.size());
}

bool Wave::TickTimer(float timeDelta) {
  if (pastLastStep()) return false;
  Step* s = steps[static_cast<size_t>(currentStep)];
  return s ? s->TickTimer(timeDelta) : false;
}

void Wave::AddStep(std::shared_ptr<Step> step) {
  if (!step) return;
  steps.push_back(step.get());
  ownedSteps_.push_back(std::move(step));
}

DL_REGISTER_TYPE(Wave, Asset) {
  t.field("currentStep", &Wave::currentStep);
  t.field("steps", &Wave::steps);
  t.method("ResetVariables", &Wave::ResetVariables);
}

}  // namespace dl
