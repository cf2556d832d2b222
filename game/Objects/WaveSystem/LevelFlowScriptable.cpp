/*
 * Walks through an ordered list of waves, passing spawns, kills and timer ticks to the one in
 * progress. A round starts with ResetVariables; after that UpdateFlow both tests for completion
 * and moves the index, while the other calls act on whatever wave the index names. Once the index
 * has run past the list, they find no wave and do nothing.
 */
#include "game/Objects/WaveSystem/LevelFlowScriptable.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/WaveSystem/Wave.h"

namespace dl {

Wave* LevelFlowScriptable::current() const {
  if (currentWave < 0 || currentWave >= static_cast<int>(waves.size())) return nullptr;
  return waves[static_cast<size_t>(currentWave)];
}

void LevelFlowScriptable::ResetVariables() {
  currentWave = 0;
  isFlowDone = false;
  for (size_t i = 0; i < waves.size(); ++i) {
    if (waves[i]) waves[i]->ResetVariables();
    else log::warn("Level flow {}: wave {} is empty and will be passed over", name(), i);
  }
}

SpawnedEntities LevelFlowScriptable::Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent) {
  Wave* w = current();
  return w ? w->Spawn(spawnPositions, spawnParent) : SpawnedEntities{};
}

void LevelFlowScriptable::EnemyKilled() {
  if (Wave* w = current()) w->EnemyKilled();
}

// With two waves, finishing the first moves currentWave to 1, fires OnWaveDone and returns true;
// finishing the second moves it to 2, sets isFlowDone and returns false without the callback. An
// empty list finishes on the first call.
bool LevelFlowScriptable::UpdateFlow() {
  const int count = static_cast<int>(waves.size());
  if (currentWave >= 0 && currentWave < count) {
    Wave* w = waves[static_cast<size_t>(currentWave)];
    // An empty entry counts as a finished wave, so the flow cannot stall on it.
    if (w && !w->IsWaveDone()) return true;
    currentWave += 1;
    if (currentWave < count) {
      OnWaveDone.invoke();
      return true;
    }
  }
  isFlowDone = true;
  return false;
}

bool LevelFlowScriptable::TickTimer(float timeDelta) {
  Wave* w = current();
  return w ? w->TickTimer(timeDelta) : false;
}

void LevelFlowScriptable::AddWave(std::shared_ptr<Wave> wave) {
  if (!wave) return;
  // The raw pointer must be taken before the move below empties `wave`.
  waves.push_back(wave.get());
  ownedWaves_.push_back(std::move(wave));
}

DL_REGISTER_TYPE(LevelFlowScriptable, Asset) {
  t.field("waves", &LevelFlowScriptable::waves);
  t.field("currentWave", &LevelFlowScriptable::currentWave);
  t.field("isFlowDone", &LevelFlowScriptable::isFlowDone);
  t.method("ResetVariables", &LevelFlowScriptable::ResetVariables);
}

}  // namespace dl
