#pragma once
// Hands the selected world's missions to the round: starts the ones not yet completed, records them when
// the round is won, stops them at every other end (lost, left). Then the worlds' lock states follow the
// number of completed missions over all worlds.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Asset.h"

namespace dl {

class CreatureHolder;
class MissionSO;

class MissionsManager : public Component {
 public:
  std::vector<Asset*> currentMissions;  // MissionSO assets

  void OnLevelSuccess();
  // A lost end: the missions stop counting, but keep the round's progress in case it is revived; the
  // round's scene going (retry, menu) discards it.
  void OnLevelFailed();
  // The lost round was revived: the missions count on.
  void OnRevive();

  // Stores the completed count over all worlds in every world's count and recomputes the locks.
  static int UpdateWorldUnlocks(CreatureHolder* holder);

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void stopAll();
  template <class F> void eachStarted(F f);
  bool ended_ = false;
  bool suspended_ = false;
  std::vector<std::pair<MissionSO*, int>> started_;  // what this round started, by listening id
};

}  // namespace dl
