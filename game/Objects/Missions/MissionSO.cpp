/*
 * Takes missions through a round: Init subscribes a mission to its event channel or value, the
 * callbacks count while missionIsActive is true, and succeed marks the goal as met for this round
 * only. OnLevelSuccess turns that mark into the saved completion through record, and ClaimReward
 * later moves a completed mission to claimed. The kinds differ in what listen subscribes to and,
 * for kills and no-damage, in what a won round stores or decides.
 */
#include "game/Objects/Missions/MissionSO.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

// ------------------------------------------------------------------ MissionSO

void MissionSO::Init() {
  // Some kinds return early from listen when their channel is missing; without this line they
  // would keep the subscription of the round before.
  unlisten();
  suspended_ = false;
  missionSuccessful = false;
  missionIsActive = true;
  started_ = true;
  // A new id makes the owner of an earlier round, which still holds the old number, leave this
  // mission alone when it stops or suspends what it started.
  ++listeningId_;
  listen();
}

void MissionSO::Stop() {
  unlisten();
  missionIsActive = false;
  missionSuccessful = false;
  started_ = false;
  suspended_ = false;
}

void MissionSO::Suspend() {
  // A second Suspend must not get through: it would save the already cleared missionIsActive, and
  // Resume could not bring the mission back.
  if (!started_ || suspended_) return;
  suspended_ = true;
  // A goal met before the loss has already cleared missionIsActive, so Resume leaves such a
  // mission inactive and missionSuccessful still stands.
  activeWhenSuspended_ = missionIsActive;
  missionIsActive = false;  // every kind ignores its events while inactive
}

void MissionSO::Resume() {
  if (!started_ || !suspended_) return;
  suspended_ = false;
  missionIsActive = activeWhenSuspended_;
}

void MissionSO::OnLevelSuccess() {
  suspended_ = false;
  unlisten();
  record();
  missionIsActive = false;
  started_ = false;
}

void MissionSO::succeed(bool raise) {
  // Cleared before the callbacks run, so the goal is met once and listeners already find the
  // mission inactive.
  missionIsActive = false;
  missionSuccessful = true;
  if (raise) OnMissionSuccess.invoke();
}

void MissionSO::record() {
  if (!missionCompleted) {
    log::warn("Mission {} has no completion flag to record", name());
    return;
  }
  // A completion that is already stored is not marked as new, and a win without the goal met
  // changes nothing.
  if (!missionCompleted->LatestValue() && missionSuccessful) {
    missionCompleted->SetValue(true);
    justCompleted = true;
    log::info("Mission {} completed", name());
  }
}

bool MissionSO::ClaimReward(LevelRewardController* queue) {
  // A missing rewardClaimed refuses the claim, since nothing could then remember that the reward
  // was handed out.
  if (!IsCompleted() || IsClaimed() || !rewardClaimed) return false;
  if (!queue) {
    log::warn("Mission {}: no reward queue; the reward stays to be claimed", name());
    return false;
  }
  // Queued (and saved) before the claim is stored: a quit in between cannot lose the reward.
  queue->AddRewards({DailyReward{eReward::BITS, rewardAmount}});
  rewardClaimed->SetValue(true);
  return true;
}

std::string MissionSO::GetDisplayText() const { return localization(Engine::current()).text(localizedTag); }

std::string MissionSO::formatted(const std::string& arg) const {
  return localization(Engine::current()).format(localizedTag, arg);
}

std::string MissionSO::number(float v) {
  // Whole values lose their decimals: 500.0f becomes "500", while 2.5f goes through to_string and
  // becomes "2.500000". The finite check keeps infinity away from the integer cast, which has no
  // defined result for it.
  if (std::isfinite(v) && std::floor(v) == v) return std::to_string(static_cast<long long>(v));
  return std::to_string(v);
}

// ------------------------------------------------------------------ kills

void MissionGetKillsSO::listen() {
  // The round counts on from the stored total, in memory only: with 8 stored and a goal of 10, two
  // kills meet it, and a lost round leaves 8 stored.
  startNumberOfKills = currentAmountKilled ? currentAmountKilled->LatestValue() : 0;
  if (!killCollected) {
    log::warn("Kill mission {} has no kill channel: it cannot count", name());
    return;
  }
  subscription_ = killCollected->AddListener([this](const std::any& p) { OnKill(p); }, this);
}

void MissionGetKillsSO::OnKill(const std::any& payload) {
  if (!missionIsActive) return;
  // Only a kill with a killer is the player's: an enemy that destroys itself sends no killer.
  const TwoObject* kill = payloadAs<TwoObject>(payload);
  if (!kill || !kill->attackee.get()) return;
  ++startNumberOfKills;
  if (startNumberOfKills >= numberToKill) succeed();
}

void MissionGetKillsSO::OnLevelSuccess() {
  // A mission that did not listen this round (already completed) has no count of its own to store.
  if (started_ && currentAmountKilled) currentAmountKilled->SetValue(startNumberOfKills);
  // The base version clears started_, so the count has to be stored before this call.
  MissionSO::OnLevelSuccess();
}

std::string MissionGetKillsSO::GetDisplayText() const { return formatted(std::to_string(numberToKill)); }

std::string MissionGetKillsSO::GetProgressString() const {
  // Reads the saved total, so kills of the running round appear only after it is won.
  int stored = currentAmountKilled ? currentAmountKilled->LatestValue() : 0;
  return std::to_string(stored) + " / " + std::to_string(numberToKill);
}

// ------------------------------------------------------------------ pick-ups

void MissionCollectPickupSO::listen() {
  // Unlike kills, pick-ups have to be collected within one round, so each start counts from zero.
  currentAmountCollected = 0;
  if (!pickupCollected) {
    log::warn("Pick-up mission {} has no pick-up channel: it cannot count", name());
    return;
  }
  subscription_ = pickupCollected->AddListener(
      [this](const std::any&) {
        if (!missionIsActive) return;
        if (++currentAmountCollected >= numberToCollect) succeed();
      },
      this);
}

std::string MissionCollectPickupSO::GetDisplayText() const { return formatted(std::to_string(numberToCollect)); }

// ------------------------------------------------------------------ score and combo

namespace {
// Subscribes a mission to a float value and calls `met` when a change brings the value to the
// goal. The goal is passed by address, so a changed goal applies from the value's next change on;
// the mission and the value must outlive the subscription.
Subscription watch(MissionSO* m, FloatVariable* v, const float* goal, void (*met)(MissionSO*)) {
  return v->OnValueChangedCallbacks.add(
      [m, v, goal, met] {
        // Reaching the goal exactly is enough: a goal of 100 is met at 100. Once met,
        // missionIsActive is false and later changes do nothing.
        if (m->missionIsActive && *goal <= v->value) met(m);
      },
      m);
}
}  // namespace

void MissionGetPointsSO::listen() {
  if (!currentScore) {
    log::warn("Score mission {} has no score value: it cannot count", name());
    return;
  }
  // The lambda is written inside the member function because succeed is protected and the free
  // function watch could not call it.
  subscription_ = watch(this, currentScore, &pointsToGet, [](MissionSO* m) { static_cast<MissionGetPointsSO*>(m)->succeed(); });
}

std::string MissionGetPointsSO::GetDisplayText() const { return formatted(number(pointsToGet)); }

void MissionGetComboSO::listen() {
  if (!currentCombo) {
    log::warn("Combo mission {} has no combo value: it cannot count", name());
    return;
  }
  subscription_ = watch(this, currentCombo, &comboToGet, [](MissionSO* m) { static_cast<MissionGetComboSO*>(m)->succeed(); });
}

std::string MissionGetComboSO::GetDisplayText() const { return formatted(number(comboToGet)); }

// ------------------------------------------------------------------ no damage, an event

void MissionNoDamageSO::listen() {
  hasNotTakenDamage = true;
  if (!onCollisionWithEnemy) {
    log::warn("No-damage mission {} has no contact channel", name());
    return;
  }
  subscription_ = onCollisionWithEnemy->AddListener(
      [this] {
        if (!missionIsActive) return;
        // One contact settles the round, so later ones need no handling.
        missionIsActive = false;
        hasNotTakenDamage = false;
      },
      this);
}

// Decides the goal only here, because no earlier moment can show that the round passed without a
// contact. The base version is not called, so the same clean-up is done in this method.
void MissionNoDamageSO::OnLevelSuccess() {
  suspended_ = false;
  unlisten();
  // hasNotTakenDamage is true by default; without the started_ check a mission that never began
  // this round would count as met.
  if (started_ && hasNotTakenDamage) {
    missionSuccessful = true;
    record();
    OnMissionSuccess.invoke();
  }
  missionIsActive = false;
  started_ = false;
}

void MissionEventCallbackSO::listen() {
  if (!completeEvent) {
    log::warn("Event mission {} has no event to wait for", name());
    return;
  }
  subscription_ = completeEvent->AddListener(
      [this] {
        // With false the goal is marked as met without raising OnMissionSuccess.
        if (missionIsActive) succeed(false);
      },
      this);
}

// ------------------------------------------------------------------ registration

namespace {
void describeBase(auto& t) {
  t.field("missionCompleted", &MissionSO::missionCompleted);
  t.field("localizedTag", &MissionSO::localizedTag);
  t.field("rewardAmount", &MissionSO::rewardAmount).range(0, 1000000);
  t.field("rewardClaimed", &MissionSO::rewardClaimed);
}
}  // namespace

DL_REGISTER_ABSTRACT(MissionSO, Asset) {
  describeBase(t);
  t.method("Init", &MissionSO::Init);
  t.method("OnLevelSuccess", &MissionSO::OnLevelSuccess);
  t.method("Stop", &MissionSO::Stop);
  t.method("Suspend", &MissionSO::Suspend);
  t.method("Resume", &MissionSO::Resume);
  // The worlds count their completed missions through this.
  CreatureHolder::missionCompleted = [](Asset* a) {
    // A null asset, or one that is not a mission, counts as not completed.
    auto* m = dynamic_cast<MissionSO*>(a);
    return m && m->IsCompleted();
  };
}

DL_REGISTER_TYPE(MissionGetKillsSO, MissionSO) {
  t.field("killCollected", &MissionGetKillsSO::killCollected);
  t.field("currentAmountKilled", &MissionGetKillsSO::currentAmountKilled);
  t.field("numberToKill", &MissionGetKillsSO::numberToKill).range(1, 1000000);
}

DL_REGISTER_TYPE(MissionCollectPickupSO, MissionSO) {
  t.field("pickupCollected", &MissionCollectPickupSO::pickupCollected);
  t.field("numberToCollect", &MissionCollectPickupSO::numberToCollect).range(1, 1000000);
}

DL_REGISTER_TYPE(MissionGetPointsSO, MissionSO) {
  t.field("pointsToGet", &MissionGetPointsSO::pointsToGet);
  t.field("currentScore", &MissionGetPointsSO::currentScore);
}

DL_REGISTER_TYPE(MissionGetComboSO, MissionSO) {
  t.field("comboToGet", &MissionGetComboSO::comboToGet);
  t.field("currentCombo", &MissionGetComboSO::currentCombo);
}

DL_REGISTER_TYPE(MissionNoDamageSO, MissionSO) { t.field("onCollisionWithEnemy", &MissionNoDamageSO::onCollisionWithEnemy); }

DL_REGISTER_TYPE(MissionEventCallbackSO, MissionSO) { t.field("completeEvent", &MissionEventCallbackSO::completeEvent); }

}  // namespace dl
