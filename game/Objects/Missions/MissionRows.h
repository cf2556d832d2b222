#pragma once
// One mission's row on the level select: its text, its progress while to do, and its reward part, which
// claims a completed mission's Bits through the reward queue.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace dl {

class Label;
class LevelRewardController;
class MissionSO;
class MainMenuMissionDisplay;

class ClaimMissionReward : public Component {
 public:
  Handle<Label> textMesh;
  int rewardAmount = 0;
  Handle<Entity> button;
  MissionSO* thisMission = nullptr;
  Handle<MainMenuMissionDisplay> missionUI;
  LevelRewardController* rewardQueue = nullptr;

  void InitReward(MissionSO* mission, Color textColor);
  void ClaimReward();
};

class MainMenuMissionDisplay : public Component {
 public:
  MissionSO* currentMission = nullptr;
  Handle<Label> missionText;
  Handle<ClaimMissionReward> rewardButton;
  Color toClaimColor{1, 0.82f, 0.25f, 1};
  Color claimedColor{0.3f, 0.85f, 0.45f, 1};
  Color toDoColor{0.55f, 0.75f, 1, 1};
  Handle<Label> progressText;

  // Shows `mission`, or refreshes the one shown last when it is null.
  void UpdateMissions(MissionSO* mission);
};

}  // namespace dl
