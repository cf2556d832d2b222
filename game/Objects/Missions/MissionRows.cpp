/*
 * Fills a mission's row and its reward part from the mission's saved state, and carries a claim
 * back to the row. UpdateMissions picks the text and colour, then hands the same mission and
 * colour to InitReward, which shows one of three states: locked, available or claimed. ClaimReward
 * goes the other way: after a successful claim it refreshes the reward part and then, through
 * missionUI, the whole row.
 */
#include "game/Objects/Missions/MissionRows.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/ui/Label.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"

namespace dl {

void ClaimMissionReward::InitReward(MissionSO* mission, Color textColor) {
  thisMission = mission;
  Label* text = textMesh.get();
  if (text) text->color = textColor;
  // With no mission only the colour changes; the button and the text keep what they showed.
  if (!mission) return;
  Localization& loc = localization(engine());
  const bool completed = mission->IsCompleted(), claimed = mission->IsClaimed();
  // Stored only while the reward can be claimed; the other two texts read the amount from the
  // mission itself.
  if (completed && !claimed) rewardAmount = mission->rewardAmount;
  if (Entity* b = button.get()) b->setActive(completed && !claimed);
  if (!text) return;
  if (completed && !claimed) text->text = loc.format("MISSION_INFO_REWARD_AVAILABLE", rewardAmount);
  else if (completed) text->text = "<s>" + loc.format("MISSION_INFO_CLAIMED", mission->rewardAmount) + "</s>";
  else text->text = loc.format("MISSION_INFO_REWARD_LOCKED", mission->rewardAmount);
}

void ClaimMissionReward::ClaimReward() {
  if (!thisMission || !thisMission->ClaimReward(rewardQueue)) return;
  InitReward(thisMission, textMesh.get() ? textMesh.get()->color : Color{1, 1, 1, 1});
  // Null makes the row redraw the mission it already holds. The row then calls InitReward again
  // with the claimed colour, so the old colour reused just above does not last.
  if (MainMenuMissionDisplay* row = missionUI.get()) row->UpdateMissions(nullptr);
}

void MainMenuMissionDisplay::UpdateMissions(MissionSO* mission) {
  if (mission) currentMission = mission;
  MissionSO* m = currentMission;
  if (!m) return;
  Label* text = missionText.get();
  ClaimMissionReward* reward = rewardButton.get();
  Color c = toDoColor;
  std::string shown = m->GetDisplayText();
  if (m->IsCompleted()) {
    c = m->IsClaimed() ? claimedColor : toClaimColor;
    if (m->IsClaimed()) shown = "<s>" + shown + "</s>";
    if (Label* p = progressText.get()) p->text.clear();
  } else if (Label* p = progressText.get()) {
    p->text = m->GetProgressString();
    p->color = toDoColor;
  }
  if (text) {
    text->text = shown;
    text->color = c;
  }
  if (reward) {
    // This back link is what lets ClaimReward refresh the row after a claim.
    reward->missionUI = Handle<MainMenuMissionDisplay>(this);
    reward->InitReward(m, c);
  }
}

DL_REGISTER_TYPE(ClaimMissionReward, Component) {
  t.field("textMesh", &ClaimMissionReward::textMesh);
  t.field("button", &ClaimMissionReward::button);
  t.field("rewardQueue", &ClaimMissionReward::rewardQueue);
  t.method("ClaimReward", &ClaimMissionReward::ClaimReward);
}

DL_REGISTER_TYPE(MainMenuMissionDisplay, Component) {
  t.field("missionText", &MainMenuMissionDisplay::missionText);
  t.field("rewardButton", &MainMenuMissionDisplay::rewardButton);
  t.field("toClaimColor", &MainMenuMissionDisplay::toClaimColor);
  t.field("claimedColor", &MainMenuMissionDisplay::claimedColor);
  t.field("toDoColor", &MainMenuMissionDisplay::toDoColor);
  t.field("progressText", &MainMenuMissionDisplay::progressText);
}

}  // namespace dl
