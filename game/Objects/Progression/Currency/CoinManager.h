#pragma once
// A wallet (one per currency: Bits, DNA): a persisted balance plus what was collected during the
// current round. Init opens a round's collection; AcceptTempCoins banks it into the balance. Every
// collected coin is banked exactly once: banking again banks only what was collected since the last
// banking (a focus change mid-round banks at once; the round's end then banks the rest), and a new
// round's Init first banks whatever the previous round left unbanked.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Asset.h"

namespace dl {

class EventObjectScriptable;
class FadeGroup;
class IntVariable;
class PlayerPrefIntVariable;
class RewardedAdsService;

class CoinManager : public Asset {
 public:
  IntVariable* currentRoundCollectedCoins = nullptr;  // collected this round (banked or not)
  PlayerPrefIntVariable* collectedCoins = nullptr;     // the balance
  CallbackList<> OnCoinsUpdated;                       // after every change of the balance, once Init ran
  EventObjectScriptable* OnCoinsDoubled = nullptr;     // for a doubled round amount; not called here
  bool hasAcceptedCoins = false;
  bool hasDoubledCoins = false;
  Handle<FadeGroup> adButton;           // run time only; not used by the wallet's operations
  bool isLoading = false;               // not used by the wallet's operations
  RewardedAdsService* client = nullptr;  // run time only; not used by the wallet's operations

  // The balance read afresh from the preferences store (0 without a balance value).
  int CollectedCoins() const;
  bool CanUseAmount(int amount) const;
  // Adds to the balance and saves; a negative amount spends.
  void AddCoins(int amount);
  // Checks against the stored balance and takes `amount` in one step; false (nothing taken) when it
  // cannot pay or the amount is negative. Spenders use this so a balance never goes below zero.
  bool TrySpend(int amount);
  void AddTempCoins(int amount);
  void AcceptTempCoins();
  void Init();
  void DoubleTempCoins() {}
  void GetFreeCoins() {}

  // Of the round amount, what has not been banked yet.
  int UnbankedCoins() const;

 private:
  bool checkBalance(const char* what) const;
  int bankedThisRound_ = 0;
  Subscription relay_;
};

}  // namespace dl
