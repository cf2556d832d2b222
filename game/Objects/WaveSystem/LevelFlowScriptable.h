#pragma once
// A level's flow: an ordered list of waves. Pure bookkeeping: it places entities only through the
// positions and parent it is handed, and advances only when the flow runner reports a kill or a frame.
// Being a data asset it outlives a round; ResetVariables clears its progress at each round start.
#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "game/Objects/WaveSystem/Step.h"

namespace dl {

class Wave;

class LevelFlowScriptable : public Asset {
 public:
  std::vector<Wave*> waves;
  int currentWave = 0;
  bool isFlowDone = false;
  CallbackList<> OnWaveDone;  // each move on to a next wave (not after the last one)

  void ResetVariables();
  SpawnedEntities Spawn(const SpawnPositions& spawnPositions, Entity* spawnParent);
  void EnemyKilled();
  // True while the flow goes on (the runner then calls Spawn), false once it has finished.
  bool UpdateFlow();
  bool TickTimer(float timeDelta);

  // Appends a wave built at run time; the flow keeps it alive.
  void AddWave(std::shared_ptr<Wave> wave);

 private:
  Wave* current() const;
  std::vector<std::shared_ptr<Wave>> ownedWaves_;
};

}  // namespace dl
