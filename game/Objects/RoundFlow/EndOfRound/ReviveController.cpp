/*
 * Trades a finished rewarded ad for one revive, with callbacks from the ad client driving the
 * steps. onCreate either withdraws the offer or gets an ad loaded; WatchAdToRevive checks that the
 * offer still stands and shows the ad, and onAdDone turns the result into events. loading_ and
 * showing_ each hold back a second request while one is pending.
 */
#include "game/Objects/RoundFlow/EndOfRound/ReviveController.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/AdsService.h"

namespace dl {


void ReviveController::onCreate() {
  // A round that was already revived gets no second offer, so this path returns without loading an
  // ad.
  if (hasRevived && hasRevived->value) {
    offerTaken_ = true;
    OnHasSeenAd.invoke();
    hasRevived->SetValue(false);
    return;
  }
  // Have an ad ready by the time the player asks: the client is initialised first if it is not yet.
  RewardedAdsService& client = rewardedAds(engine());
  if (client.isInitialized()) {
    if (!client.isReady()) loadAd();
    return;
  }
  client.initialize([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    // The answer may come after this component is destroyed, so the lifetime is checked before any
    // member is touched.
    if (life.expired()) return;
    if (!ok) {
      log::info("Failed to init {}", error);
      return;
    }
    if (!rewardedAds(engine()).isReady()) loadAd();
  });
}

void ReviveController::SetButtonInactive() {
  // Only the shared flag changes; offerTaken_ still decides whether this screen offers a revive.
  if (hasRevived) hasRevived->SetValue(false);
}

void ReviveController::loadAd() {
  if (loading_) return;
  // Set before the call: if the client answered at once, setting it afterwards would leave it true
  // and block later loads.
  loading_ = true;
  rewardedAds(engine()).load([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    if (life.expired()) return;
    loading_ = false;
    if (ok) log::info("RewardedAds loaded");
    else log::info("Failed to load RewardedAds: {}", error);
  });
}

void ReviveController::WatchAdToRevive() {
  if (offerTaken_) {
    log::info("The revive of this round is already used");
    return;
  }
  if (showing_) return;  // one ad at a time
  // Without a gameState variable this check is skipped and the ad may be shown in any state.
  if (gameState && gameState->value != GameState::GameOver) {
    log::info("Revive asked for a round that is not over; ignored");
    return;
  }
  RewardedAdsService& client = rewardedAds(engine());
  if (!client.isReady()) {
    OnAdNotReady.invoke();
    loadAd();
    return;
  }
  showing_ = true;
  log::info("Show ad");
  client.show([this, life = std::weak_ptr<void>(lifetime())](AdResult r) {
    if (!life.expired()) onAdDone(static_cast<int>(r));
  });
}

void ReviveController::onAdDone(int result) {
  showing_ = false;
  auto r = static_cast<AdResult>(result);
  log::info("Ads finished with result: {}", adResultName(r));
  switch (r) {
    case AdResult::Finished:
      // The offer is closed and the flag set before the events, so a listener sees the revive as
      // used and cannot start another ad.
      offerTaken_ = true;
      if (hasRevived) hasRevived->SetValue(true);
      OnRewardedAdCompleted.invoke();
      if (OnRevive) OnRevive->Call(std::any{});
      break;
    case AdResult::Skipped:
      OnRewardedAdSkip.invoke();
      loadAd();  // the offer stays: the next ad is fetched for another try
      break;
    case AdResult::Failed:
      OnAdNotReady.invoke();
      loadAd();
      break;
  }
}

DL_REGISTER_TYPE(ReviveController, Component) {
  t.field("OnRevive", &ReviveController::OnRevive);
  t.field("hasRevived", &ReviveController::hasRevived);
  t.field("gameState", &ReviveController::gameState);
  t.field("OnRewardedAdCompleted", &ReviveController::OnRewardedAdCompleted);
  t.field("OnRewardedAdSkip", &ReviveController::OnRewardedAdSkip);
  t.field("OnHasSeenAd", &ReviveController::OnHasSeenAd);
  t.field("OnAdNotReady", &ReviveController::OnAdNotReady);
  t.method("SetButtonInactive", &ReviveController::SetButtonInactive);
  t.method("WatchAdToRevive", &ReviveController::WatchAdToRevive);
}

}  // namespace dl
