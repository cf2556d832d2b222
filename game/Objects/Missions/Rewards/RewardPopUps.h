#pragma once
// Reward pop-ups: the menu's shower shows the queue's head bundle in one pop-up at a time; the player
// reveals it, then collects it, and collecting is what grants it. A pop-up lost before collection (a
// scene change, a quit) leaves its bundle queued for the next showing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"

namespace dl {

class Label;

class RewardPopUpController : public Component {
 public:
  Handle<Label> rewardInfoText;
  Handle<Entity> unlockButton;
  Handle<Entity> collectButton;
  Handle<Entity> fadeInGroup;
  bool hasClaimedReward = false;
  float fadeTime = 1;
  bool hasRevealedReward = false;
  EventScriptable* OnRewardsPopUpClosed = nullptr;
  LevelRewardController* rewardQueue = nullptr;

  void SetRewardInfo(const RewardBundle& bundle);
  std::string GetRewardText(const DailyReward& reward) const;
  void RevealReward();
  void FadeInReward();
  void ClaimReward();
  bool done() const { return closed_; }
  int bundleId() const { return bundleId_; }

 protected:
  void onStart() override;
  void update() override;

 private:
  int bundleId_ = 0;
  float closeTimer_ = 0;
  bool closed_ = false;
};

class RewardShowerController : public Component {
 public:
  TemplateRef rewardPopUpPrefab;
  LevelRewardController* rewardQueue = nullptr;
  bool isShowing = false;

  void ShowRewards();
  RewardPopUpController* current() const { return popUp_.get(); }

 protected:
  void onStart() override;
  void update() override;

 private:
  Handle<RewardPopUpController> popUp_;
  Handle<Entity> copy_;  // the pop-up's whole copy (its dimmed backdrop too), removed once it is done
  Subscription added_;
};

}  // namespace dl
