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
  void OnLevelFailed();

  // Stores the completed count over all worlds in every world's count and recomputes the locks.
  static int UpdateWorldUnlocks(CreatureHolder* holder);

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void stopAll();
  bool ended_ = false;
  std::vector<std::pair<MissionSO*, int>> started_;  // what this round started, by listening id
};

}  // namespace dl
