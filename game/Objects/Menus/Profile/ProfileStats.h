#pragma once
// Spending the profile: stat points after a yes/no question, the per-stat control of the profile
// screen, experience bought with DNA, the paid refund of every spent point, the experience award of a
// round's result screen and the one-time DNA gift of a first start.
#include <functional>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/HelperScripts/Loading/Loaders.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

class AcceptPopUpController;
class BoolVariable;
class CoinManager;
class DotsBarController;
class FloatVariable;
class IntVariable;
class LocalizedFormattedTextFiller;
class PlayerPrefIntVariable;

class PlayerStatsLevelUp : public Component {
 public:
  PlayerInformationScriptable* playerInformation = nullptr;
  TemplateRef acceptPopUpPrefab;    // an AcceptPopUpController dialog
  Handle<Entity> acceptPopUpParent; // where the dialog goes; this entity when not given
  CallbackList<> OnDoneWithLevelUpConfirmation;

  void LevelUpStamina() { LevelUp(ePlayerStats::STAMINA); }
  void LevelUpSpeed() { LevelUp(ePlayerStats::SPEED); }
  void LevelUpHealth() { LevelUp(ePlayerStats::HEALTH); }
  void RemoveStamina() { Remove(ePlayerStats::STAMINA); }
  void RemoveSpeed() { Remove(ePlayerStats::SPEED); }
  void RemoveHealth() { Remove(ePlayerStats::HEALTH); }
  void UseStatPoint();
  void ReturnStatPoint();

  // Asks "+1 <stat>?" in a dialog; on yes a point is spent on the stat. Refused (false) without points
  // or while another question is open: one dialog at a time, so two cannot spend the same point.
  // `answered` hears whether a point was spent once the dialog is answered.
  bool LevelUp(ePlayerStats stat, std::function<void(bool spent)> answered = {});
  void Remove(ePlayerStats stat);
  bool isAsking() const { return popUp_.get() != nullptr; }
  AcceptPopUpController* openDialog() const { return popUp_.get(); }

 private:
  Routine LevelUpWithConfirmation(ePlayerStats stat, std::function<void(bool)> answered);
  Handle<AcceptPopUpController> popUp_;
};

// One stat on a screen: its value as text, a dots bar or a slider, and a button that spends a point.
class ProfileStatController : public Component {
 public:
  Handle<Label> statAmount;
  PlayerInformationScriptable* playerInfo = nullptr;
  ePlayerStats stat = ePlayerStats::HEALTH;
  Handle<Button> button;  // may be absent (a display only)
  Handle<PlayerStatsLevelUp> levelUpper;
  bool isUsingSlider = true;
  Handle<DotsBarController> dotsBarController;
  Handle<Slider> progressSlider;

  void UpdateProfileStatText();

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  // Own registrations only: destroying this control leaves the other subscribers of the profile alone.
  SubscriptionBag subs_;
  Subscription click_;
};

class ExpBuyer : public Component {
 public:
  CoinManager* coinManager = nullptr;  // the DNA wallet
  PlayerInformationScriptable* playerInformation = nullptr;
  int price = 0;
  Handle<LocalizedFormattedTextFiller> priceText;
  int exp = 0;
  BoundEvent<> OnError;

  void BuyExp();

 protected:
  void onCreate() override;
};

class ReinitiateStats : public Component {
 public:
  PlayerInformationScriptable* playerInformation = nullptr;
  CoinManager* coinManager = nullptr;
  int reinitCost = 100;
  BoundEvent<> OnError;

  void ReinitStats();
};

// The result screen's experience award. A revived round reaches a result screen twice: the second
// one pays only what the round earned beyond the first award (`expPaidThisRound`).
class AddPlayerExperience : public Loader {
 public:
  FloatVariable* overallScore = nullptr;
  IntVariable* expWon = nullptr;
  PlayerInformationScriptable* playerInformation = nullptr;
  BoolVariable* hasRevived = nullptr;       // set once the round was revived
  IntVariable* expPaidThisRound = nullptr;  // what this round has already paid

  bool Load() override;
  // The award the selected world gives for `score` (its fixed amount, or the score rounded down).
  static int awardFor(float score);
};

class FirstLoadAddDNA : public Component {
 public:
  PlayerPrefIntVariable* hasReceivedDNA = nullptr;
  CoinManager* coinManager = nullptr;
  static constexpr int kGift = 100;

 protected:
  void onCreate() override;
};

class DNABuyer : public Component {};

}  // namespace dl
