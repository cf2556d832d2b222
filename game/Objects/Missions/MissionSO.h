#pragma once
// Missions: per-world goals that listen to one round at a time. A goal met in a round becomes a saved
// completion only when that round is won; a lost round, or leaving it, records nothing. Saved state moves
// one way: not completed -> completed -> reward claimed.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

class LevelRewardController;

class MissionSO : public Asset {
 public:
  bool missionIsActive = false;                      // listening in the current round
  PlayerPrefBoolVariable* missionCompleted = nullptr;
  bool missionSuccessful = false;                    // the goal was met in the current round
  CallbackList<> OnMissionSuccess;
  std::string localizedTag;
  int rewardAmount = 0;
  PlayerPrefBoolVariable* rewardClaimed = nullptr;

  // Starts listening for one round. Calling it again restarts the round: nothing from before counts.
  void Init();
  // The round was won: stop listening and record the completion (kept once stored).
  virtual void OnLevelSuccess();
  // The round ended without a win (or was left): stop listening, keep nothing from it.
  void Stop();
  // The round ended lost but may be revived: events are ignored, the round's progress is kept.
  void Suspend();
  // The round was revived: listening goes on from where it was.
  void Resume();
  virtual std::string GetDisplayText() const;
  virtual std::string GetProgressString() const { return {}; }

  // Hands the reward (one bundle of Bits) to the queue, once: a completed mission not yet claimed.
  bool ClaimReward(LevelRewardController* queue);

  bool IsCompleted() const { return missionCompleted && missionCompleted->LatestValue(); }
  bool IsClaimed() const { return rewardClaimed && rewardClaimed->LatestValue(); }
  bool startedThisRound() const { return started_; }
  // The completion was stored by the last round that ended (the result screen marks it); cleared when
  // a round with this mission starts.
  bool justCompleted = false;
  // Counts the Init calls: a round's owner stops only the listening it started itself.
  int listeningId() const { return listeningId_; }

 protected:
  virtual void listen() = 0;  // subscribe to what the kind counts; reset its round counters
  virtual void unlisten() { subscription_.reset(); }
  void succeed(bool raise = true);
  void record();
  std::string formatted(const std::string& arg) const;
  static std::string number(float v);

  Subscription subscription_;
  bool started_ = false;
  bool suspended_ = false;
  bool activeWhenSuspended_ = false;
  int listeningId_ = 0;
};

// Kills accumulate over won rounds: the stored count grows only when a round is won.
class MissionGetKillsSO : public MissionSO {
 public:
  EventObjectScriptable* killCollected = nullptr;
  PlayerPrefIntVariable* currentAmountKilled = nullptr;
  int numberToKill = 0;
  int startNumberOfKills = 0;

  void OnLevelSuccess() override;
  std::string GetDisplayText() const override;
  std::string GetProgressString() const override;
  void OnKill(const std::any& payload);

 protected:
  void listen() override;
};

class MissionCollectPickupSO : public MissionSO {
 public:
  EventObjectScriptable* pickupCollected = nullptr;
  int currentAmountCollected = 0;
  int numberToCollect = 0;
  std::string GetDisplayText() const override;

 protected:
  void listen() override;
};

class MissionGetPointsSO : public MissionSO {
 public:
  float pointsToGet = 0;
  FloatVariable* currentScore = nullptr;
  std::string GetDisplayText() const override;

 protected:
  void listen() override;
};

class MissionGetComboSO : public MissionSO {
 public:
  float comboToGet = 0;
  FloatVariable* currentCombo = nullptr;
  std::string GetDisplayText() const override;

 protected:
  void listen() override;
};

// Met by a won round in which the player never touched an enemy.
class MissionNoDamageSO : public MissionSO {
 public:
  EventScriptable* onCollisionWithEnemy = nullptr;
  bool hasNotTakenDamage = true;
  void OnLevelSuccess() override;

 protected:
  void listen() override;
};

class MissionEventCallbackSO : public MissionSO {
 public:
  EventScriptable* completeEvent = nullptr;

 protected:
  void listen() override;
};

}  // namespace dl
