#pragma once
// Rewarded ads in the game: the full-screen ad drawn while the engine's ads client shows one, the
// start-up loader that initialises the client, the shop's free-coins offer (a daily limit, reset at the
// first start of a new local day) and the end screen's double-coins offer.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/services/AdsService.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class AudioEmitter;
class Button;
class CoinManager;
class EventObjectScriptable;
class FadeGroup;
class FloatVariable;
class IAPCoinPackSO;
class Image;
class Label;
class PlayerPrefIntVariable;
class PlayerPrefStringVariable;
class RectTransform;

// The ad on screen: shown while the client shows an ad (the advertiser's card, the seconds left until
// the reward, a bar of the time watched), closed by its close button. Closing before the countdown is
// over skips the ad (no reward). Placed over everything on the canvases of the scenes that offer ads.
class RewardedAdScreen : public Component {
 public:
  Handle<Entity> view;            // shown while an ad is on screen
  Handle<Image> card;             // takes the creative's colour
  Handle<Label> advertiserText;
  Handle<Label> headlineText;
  Handle<Label> logoText;         // the advertiser's initial
  Handle<Label> countdownText;
  Handle<RectTransform> progressBar;  // stretched across its bar by the share of the ad watched
  Handle<AudioEmitter> closeSound;
  Handle<AudioEmitter> rewardSound;  // when the countdown is over: the reward is earned

  void Close();
  bool isShowing() const { return shown_; }

 protected:
  void onStart() override;
  void update() override;

 private:
  void refresh(const ShowingAd& ad);
  bool shown_ = false;
  bool earnedSounded_ = false;
  float fade_ = 0;
};

// Starts the ads client's initialisation at start-up; the chain does not wait for its answer (the
// offers initialise it themselves when it has not answered yet).
class MobileServicesInit : public AsyncLoader {
 public:
  bool doneLoading = false;
  Routine Load() override;
};

// Two bound lists for scene data; no behaviour of its own.
class WatchAdController : public Component {
 public:
  BoundEvent<> OnWatchedRewardedAd;
  BoundEvent<> OnError;
};

// The shop's free Bits for a finished ad, a limited number of times per local day.
class FreeRewardWithAdController : public Component {
 public:
  IAPCoinPackSO* product = nullptr;          // the coin item granted per finished ad
  Handle<FadeGroup> buttonGroup;
  Handle<FadeGroup> loaderGroup;
  Handle<Button> adButton;
  Handle<Label> amountText;                  // "ADS_FREE_COINS_AMOUNT" with the item's amount
  EventObjectScriptable* onShowLoader = nullptr;
  EventObjectScriptable* onHideLoader = nullptr;
  bool isLoading = false;
  PlayerPrefIntVariable* numberOfAdsViewed = nullptr;
  PlayerPrefStringVariable* epochSinceFirstView = nullptr;  // whole Unix seconds of the last daily reset
  FloatVariable* maxAdsViewed = nullptr;
  Handle<FadeGroup> availableInGroup;
  Handle<Label> availableInText;
  Handle<AudioEmitter> rewardSound;

  void WatchAd();
  bool limitReached();
  // The time left until local midnight in one unit ("14H", "20M", "10S").
  static std::string TimeUntilMidnight();

 protected:
  void onStart() override;
  void onEnable() override;
  void update() override;

 private:
  void resetIfNewDay();
  void LoadRewardedAds();
  void LoadRewardedAd();
  void OnAdDone(AdResult res);
  void showButton(bool on);
  void showNotAvailable();
  Routine rewardPlayer();
  void fadeTo(FadeGroup* g, float alpha);
  bool started_ = false;
  bool waitingForAd_ = false;
  bool notAvailable_ = false;
  int64_t lastShownSecond_ = -1;
};

// The end screen's ad button: a finished ad adds the round's Bits once more (once per round) and only
// then shows "SCREEN_ENDGAME_COINS_DOUBLED".
class DoubleCoinsAdsController : public Component {
 public:
  Handle<FadeGroup> adButton;
  Handle<Button> button;
  Handle<Label> label;  // "ADS_DOUBLE_COINS" with the round's Bits
  bool isLoading = false;
  CoinManager* coins = nullptr;  // the Bits wallet: its round amount and its once-per-round flag
  EventObjectScriptable* onShowLoader = nullptr;
  EventObjectScriptable* onHideLoader = nullptr;
  Handle<AudioEmitter> rewardSound;
  BoundEvent<> OnCoinsDoubled;

  void WatchAd();
  void RewardPlayer();

 protected:
  void onStart() override;

 private:
  void prepare();
  void load();
  void showButton(bool on);
  void OnAdDone(AdResult res);
  bool waitingForAd_ = false;
};

}  // namespace dl
