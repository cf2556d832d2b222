#pragma once
// The end screen's revive offer: one revive per round, paid for with a rewarded ad.
//
// When the end screen opens after a round that was already revived (`hasRevived`), the offer is taken
// away (OnHasSeenAd) and the flag cleared, so the next round may revive again. WatchAdToRevive shows an
// ad through the engine's rewarded-ads client (initialised and loaded when the screen opens; the ad is
// drawn full screen until the player closes it); only a finished ad sets `hasRevived`, invokes
// OnRewardedAdCompleted and calls the OnRevive channel, which the round scene binds to its revive chain (state back to Planning,
// the clock's revive time, the creature's lives). A skipped ad invokes OnRewardedAdSkip; no ad to show
// or a failed one invokes OnAdNotReady (the offer stays).
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"

namespace dl {

class ReviveController : public Component {
 public:
  EventObjectScriptable* OnRevive = nullptr;
  BoolVariable* hasRevived = nullptr;
  GameStateVariable* gameState = nullptr;  // when set, a revive is only bought for a round that is over
  BoundEvent<> OnRewardedAdCompleted;
  BoundEvent<> OnRewardedAdSkip;
  BoundEvent<> OnHasSeenAd;
  BoundEvent<> OnAdNotReady;

  void SetButtonInactive();  // hasRevived := false
  void WatchAdToRevive();

  bool offerAvailable() const { return !offerTaken_; }
  bool isWaitingForAd() const { return showing_; }

 protected:
  void onCreate() override;

 private:
  void loadAd();
  void onAdDone(int result);
  bool offerTaken_ = false;  // this end screen's revive was used up (earlier or now)
  bool showing_ = false;
  bool loading_ = false;
};

}  // namespace dl
