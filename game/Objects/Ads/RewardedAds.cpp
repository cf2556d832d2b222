/*
 * Runs the rewarded-ad offers from button press to payout. The ad screen polls the shared ads
 * client each frame and draws the ad it reports, so the offers never address the screen directly.
 * Both offers take the same path: initialise the client if needed, load an ad, enable the button,
 * show the ad, and grant something only when the result is AdResult::Finished. Client callbacks
 * hold a weak lifetime token and test it before touching their component, since an answer may
 * outlive it. The shop offer keeps its count and day in saved preferences; the end-screen offer
 * relies on the wallet's once-per-round flag.
 */
#include "game/Objects/Ads/RewardedAds.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Services/Analytics.h"
#include "game/Objects/Services/Notifications.h"
#include "game/Objects/Store/IAPProducts.h"

namespace dl {

namespace {
constexpr float kFade = 0.4f;

// Takes a seven-character string such as "#10FF00", which parses to 0x10FF00. strtoul stops at the
// first character that is not a hex digit, so "#12G456" leaves *end at 'G' and gives the fallback.
Color hexColour(const std::string& hex, Color fallback) {
  if (hex.size() != 7 || hex[0] != '#') return fallback;
  char* end = nullptr;
  unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
  if (!end || *end) return fallback;
  return Color::rgb(static_cast<uint32_t>(v));
}

void sendAdEvent(const Component& c) {
  if (AnalyticsService* a = analyticsOf(c)) {
    RewardedAdsService& client = rewardedAds(c.engine());
    a->adEvent(AnalyticsService::kAdRewardReceived, AnalyticsService::kAdRewardedVideo, client.networkName(), client.placementId());
  }
}

void toastGreen(const std::string& key) {
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) t->ShowGreen(key);
  else log::info("No toast spawner for {}", key);
}

void raise(EventObjectScriptable* channel) {
  if (channel) channel->Call(std::any{});
}

// Fades a group by hand with the frame's real time: the end screens may stand with the game paused.
Routine fadeGroup(Handle<FadeGroup> g, float to, float seconds) {
  // The handle is resolved again after each wait, because the group can be destroyed while the
  // routine is suspended; the fade then simply ends.
  FadeGroup* first = g.get();
  if (!first) co_return;
  const float from = first->alpha;
  float t = 0;
  while (t < seconds) {
    co_await NextFrame{};
    FadeGroup* group = g.get();
    if (!group) co_return;
    t += static_cast<float>(group->engine().time().unscaledDeltaTime);
    // Interpolates from the alpha read at the start, so a fade may begin from a half-faded state.
    // Going from 1 to 0 in 0.4 s, alpha is 0.75 at 0.1 s. The clamp makes the last frame land on
    // the target even when t overshoots.
    group->alpha = from + (to - from) * std::min(1.0f, t / seconds);
  }
}
}  // namespace

// ------------------------------------------------------------------ RewardedAdScreen

void RewardedAdScreen::onStart() {
  if (Entity* v = view.get()) v->setActive(false);
}

void RewardedAdScreen::refresh(const ShowingAd& ad) {
  Localization& loc = localization(engine());
  // Seconds are rounded up, so 4.2 left reads 5 and the text does not reach 0 early. Subtracting
  // 1e-6 absorbs floating-point noise: 5.0000001 stays 5 instead of jumping to 6.
  if (Label* l = countdownText.get())
    l->text = ad.rewardEarned() ? loc.text("ADS_REWARD_EARNED")
                                : loc.format("ADS_REWARD_IN", static_cast<int>(std::ceil(ad.secondsLeft() - 1e-6)));
  // The right anchor is the share watched: 3 s of a 15 s ad gives 0.2. A length of zero shows a
  // full bar and avoids the division.
  if (RectTransform* bar = progressBar.get()) bar->anchorMax.x = ad.length > 0 ? static_cast<float>(std::min(1.0, ad.elapsed / ad.length)) : 1;
  // refresh() runs each frame of the ad, so the flag limits the sound to one play; update() clears
  // it when an ad appears or goes.
  if (ad.rewardEarned() && !earnedSounded_) {
    earnedSounded_ = true;
    if (AudioEmitter* s = rewardSound.get()) s->PlayOnce();
  }
}

void RewardedAdScreen::update() {
  std::optional<ShowingAd> ad = rewardedAds(engine()).showing();
  Entity* v = view.get();
  // Acts only on the frame where the client starts or stops reporting an ad. The creative's texts
  // and colour are therefore set once, while the countdown and fade below run each frame.
  if (ad.has_value() != shown_) {
    shown_ = ad.has_value();
    earnedSounded_ = false;
    fade_ = 0;
    if (v) v->setActive(shown_);
    if (shown_) {
      // The card's present colour is the fallback, so an unreadable creative colour leaves the
      // card as it was.
      if (Image* c = card.get()) c->color = hexColour(ad->colour, c->color);
      if (Label* l = advertiserText.get()) l->text = ad->advertiser;
      if (Label* l = headlineText.get()) l->text = ad->headline;
      // substr(0, 1) on an empty name yields an empty string rather than throwing, as position 0
      // is still valid there.
      if (Label* l = logoText.get()) l->text = ad->advertiser.substr(0, 1);
    }
  }
  if (!ad) return;
  // Fades in over a quarter of a second of real time: a 0.05 s frame adds 0.2, so five such frames
  // reach full alpha.
  fade_ = std::min(1.0f, fade_ + static_cast<float>(engine().time().unscaledDeltaTime) / 0.25f);
  if (v)
    if (auto* g = v->getComponent<FadeGroup>()) g->alpha = fade_;
  refresh(*ad);
}

void RewardedAdScreen::Close() {
  // A press with no ad up does nothing. Otherwise this only asks the client to close; the view is
  // hidden by update() once showing() no longer returns an ad.
  if (!shown_) return;
  if (AudioEmitter* s = closeSound.get()) s->PlayOnce();
  rewardedAds(engine()).close();
}

// ------------------------------------------------------------------ MobileServicesInit

Routine MobileServicesInit::Load() {
  // The answer is logged when it comes; nothing waits for it (a network that never answers would
  // otherwise hold the start).
  rewardedAds(engine()).initialize([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    // Logging touches no member, so it may run before the lifetime test; writing doneLoading may
    // not.
    if (ok) log::info("Advertesment platfrom is ready to be used.");
    else log::info("Failed to init {}", error);
    // Set on failure as well as success: the flag means that the client has answered, not that ads
    // are available.
    if (!life.expired()) doneLoading = true;
  });
  // This statement makes the function a coroutine; it finishes at once, with the client's answer
  // still pending.
  co_return;
}

// ------------------------------------------------------------------ FreeRewardWithAdController

std::string FreeRewardWithAdController::TimeUntilMidnight() {
  // Picks the largest unit with more than one left, counting the started unit as whole. At 14:30
  // the result is "10H"; at 23:40 the hours give 1, so it is "20M"; at 23:59:50 the minutes give 1
  // too, so it is "10S".
  DateTime t = localNow();
  if (24 - t.hour > 1) return std::to_string(24 - t.hour) + "H";
  if (60 - t.minute > 1) return std::to_string(60 - t.minute) + "M";
  return std::to_string(60 - t.second) + "S";
}

void FreeRewardWithAdController::resetIfNewDay() {
  if (!numberOfAdsViewed || !epochSinceFirstView) return;
  const std::string stored = epochSinceFirstView->LatestValue();
  char* end = nullptr;
  long long last = std::strtoll(stored.c_str(), &end, 10);
  // An empty string needs its own test, because strtoll returns 0 for it with *end at the
  // terminator, just as after a clean parse. Either failure falls back to the epoch, a day long
  // past, so the count is reset below and a readable stamp is written.
  if (stored.empty() || !end || *end) {
    log::warn("{}: the free-coins day '{}' does not read; starting a new day", entityName(), stored);
    last = 0;
  }
  // Local dates: the stored instant read back in the local time of today's offset.
  const auto offset = clock().nowLocal() - clock().nowUtc();
  DateTime lastDay = toDateTime(fromUnixSeconds(last) + offset);
  DateTime today = localNow();
  // Drops the time of day and counts calendar days, so 23:50 and 00:10 the next morning differ by
  // 1 although only twenty minutes apart.
  const auto dayOf = [](const DateTime& d) { return unixSeconds(fromDateTime({d.year, d.month, d.day, 0, 0, 0})) / 86400; };
  if (dayOf(today) - dayOf(lastDay) >= 1) {
    numberOfAdsViewed->SetValue(0);
    // Stamping the present moment makes further calls on the same day leave the count alone.
    epochSinceFirstView->SetValue(std::to_string(unixSeconds()));
  }
}

// More than a query: it first applies the daily reset, so it can write to the saved values. With a
// maximum of 3, the offer closes once the count is 3. A missing maxAdsViewed counts as 0 and
// closes the offer at once, whereas a missing counter never closes it.
bool FreeRewardWithAdController::limitReached() {
  resetIfNewDay();
  const float max = maxAdsViewed ? maxAdsViewed->value : 0;
  return numberOfAdsViewed && static_cast<float>(numberOfAdsViewed->LatestValue()) >= max;
}

void FreeRewardWithAdController::onStart() {
  // Opens the gate in onEnable(), which until now leaves the first load to this method.
  started_ = true;
  resetIfNewDay();
  if (Label* l = amountText.get()) l->text = localization(engine()).format("ADS_FREE_COINS_AMOUNT", product ? product->Amount() : 0);
  if (FadeGroup* g = availableInGroup.get()) g->alpha = 0;
  showButton(false);
  if (limitReached()) {
    log::info("Max ads viewed");
    showNotAvailable();
    return;
  }
  RewardedAdsService& client = rewardedAds(engine());
  if (client.isInitialized()) {
    LoadRewardedAds();
    return;
  }
  client.initialize([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    if (life.expired()) return;
    if (!ok) log::info("Failed to init {}", error);
    // Called after a failed initialisation too; LoadRewardedAds() checks isInitialized() itself
    // and returns if the client is not ready for use.
    LoadRewardedAds();
  });
}

void FreeRewardWithAdController::update() {
  // The not-available text counts down; a new local day brings the offer back.
  if (!notAvailable_) return;
  const int64_t now = unixSeconds();
  // The text and the limit are worked out at most once per second rather than each frame, which
  // also spares the stored day from being parsed every frame.
  if (now == lastShownSecond_) return;
  lastShownSecond_ = now;
  if (!limitReached()) {
    notAvailable_ = false;
    fadeTo(availableInGroup.get(), 0);
    LoadRewardedAd();
    return;
  }
  if (Label* l = availableInText.get()) l->text = localization(engine()).format("ADS_AVAILABLE_IN", TimeUntilMidnight());
}

// Entry point for start, enable and the initialisation answer. It stops while the client is
// uninitialised, a test LoadRewardedAd() does not make.
void FreeRewardWithAdController::LoadRewardedAds() {
  RewardedAdsService& client = rewardedAds(engine());
  if (!client.isInitialized()) return;
  if (limitReached()) {
    log::info("Max ads viewed");
    showNotAvailable();
    return;
  }
  if (client.isReady()) showButton(true);
  else LoadRewardedAd();
}

void FreeRewardWithAdController::LoadRewardedAd() {
  if (limitReached()) {
    log::info("Max ads viewed");
    showNotAvailable();
    return;
  }
  RewardedAdsService& client = rewardedAds(engine());
  if (client.isReady()) {
    showButton(true);
    return;
  }
  // One request at a time. The callback clears the flag before looking at the outcome, so after a
  // failure a later call can ask again.
  if (isLoading) return;
  isLoading = true;
  client.load([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    if (life.expired()) return;
    isLoading = false;
    if (!ok) {
      log::info("Failed to load RewardedAds: {}", error);
      return;
    }
    log::info("RewardedAds loaded");
    // The limit is asked again because the count or the day may have changed while the ad was
    // loading.
    if (!limitReached()) showButton(true);
  });
}

void FreeRewardWithAdController::fadeTo(FadeGroup* g, float alpha) {
  if (!g) return;
  // A closed shop fades nothing: the offer is shown as it stands when the shop opens again.
  if (isActiveAndEnabled()) startRoutine(fadeGroup(Handle<FadeGroup>(g), alpha, kFade));
  else g->alpha = alpha;
}

void FreeRewardWithAdController::onEnable() {
  if (started_) LoadRewardedAds();
}

// Cross-fades button and loader, so "off" means an ad is on its way. When the day's ads are used
// up, showNotAvailable() hides both instead.
void FreeRewardWithAdController::showButton(bool on) {
  fadeTo(buttonGroup.get(), on ? 1 : 0);
  fadeTo(loaderGroup.get(), on ? 0 : 1);
  if (Button* b = adButton.get()) b->interactable = on;
}

void FreeRewardWithAdController::showNotAvailable() {
  notAvailable_ = true;
  // No real second equals -1, so the next update() refreshes the text without waiting for the
  // second to change.
  lastShownSecond_ = -1;
  fadeTo(availableInGroup.get(), 1);
  if (Label* l = availableInText.get()) l->text = localization(engine()).format("ADS_AVAILABLE_IN", TimeUntilMidnight());
  fadeTo(buttonGroup.get(), 0);
  fadeTo(loaderGroup.get(), 0);
  if (Button* b = adButton.get()) b->interactable = false;
}

void FreeRewardWithAdController::WatchAd() {
  // The limit holds here too: a press that reached the button after the last ad of the day (or a
  // binding elsewhere) shows nothing.
  if (limitReached()) {
    log::info("Max ads viewed");
    showNotAvailable();
    return;
  }
  if (waitingForAd_) return;  // one ad at a time
  RewardedAdsService& client = rewardedAds(engine());
  if (!client.isReady()) {
    if (!isLoading) LoadRewardedAd();
    return;
  }
  // The flag and the loader go up before show(), because OnAdDone() takes both down. In the other
  // order, a result delivered at once would leave the button blocked and the loader on screen.
  waitingForAd_ = true;
  raise(onShowLoader);
  log::info("Show ad");
  client.show([this, life = std::weak_ptr<void>(lifetime())](AdResult r) {
    if (!life.expired()) OnAdDone(r);
  });
}

void FreeRewardWithAdController::OnAdDone(AdResult res) {
  waitingForAd_ = false;
  raise(onHideLoader);  // for every result: the loader never stays over the shop
  log::info("Ads finished with result: {}", adResultName(res));
  if (res != AdResult::Finished) {
    LoadRewardedAd();  // the offer stays: another ad for another try
    return;
  }
  {
    // The count and the Bits reach the saved game together: a game killed in between keeps neither,
    // so a finished ad is never paid twice nor counted without its Bits.
    PrefsBatch batch(prefs(engine()));
    // The count and the grant must stay inside this block, since the batch covers only what
    // happens before its closing brace; the toast, analytics and reminder follow after it.
    numberOfAdsViewed->Add(1);
    if (product) product->ApplyBuy();
    else log::error("{}: the free-coins offer has no coin item to grant", entityName());
  }
  toastGreen("SHOP_TOAST_FREE_COINS");
  sendAdEvent(*this);
  startRoutine(rewardPlayer());
  // The count has just been raised, so 1 means the first finished ad since the last reset. Later
  // ads that day do not create the reminder again.
  if (numberOfAdsViewed->LatestValue() == 1)
    if (NotificationManager* m = NotificationManager::instanceIn(engine())) {
      Localization& loc = localization(engine());
      m->CreateNotification(NotificationIDs::FREE_AD_REMINDER, loc.text("SHOP_NOTIFICATION_AD_FREE_TITLE"), "",
                            loc.text("SHOP_NOTIFICATION_AD_FREE_BODY"), 24 * 3600);
    }
}

Routine FreeRewardWithAdController::rewardPlayer() {
  if (AudioEmitter* s = rewardSound.get()) s->PlayOnce();
  // The button goes off first so it cannot be pressed during the pause. LoadRewardedAd() then
  // shows it again if an ad is ready, requests one, or switches to the not-available text if this
  // ad was the day's last.
  showButton(false);
  co_await WaitRealSeconds{0.1f};
  LoadRewardedAd();
}

// ------------------------------------------------------------------ DoubleCoinsAdsController

void DoubleCoinsAdsController::onStart() {
  const int bits = coins && coins->currentRoundCollectedCoins ? coins->currentRoundCollectedCoins->value : 0;
  if (Label* l = label.get()) l->text = localization(engine()).format("ADS_DOUBLE_COINS", bits);
  showButton(false);
  if (coins && coins->hasDoubledCoins) return;  // this round's Bits were doubled already
  RewardedAdsService& client = rewardedAds(engine());
  if (client.isInitialized()) {
    prepare();
    return;
  }
  client.initialize([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    if (life.expired()) return;
    // Failure ends here, unlike in the shop offer, because prepare() does not check that the
    // client is initialised.
    if (!ok) {
      log::info("Failed to init {}", error);
      return;
    }
    prepare();
  });
}

void DoubleCoinsAdsController::prepare() {
  if (rewardedAds(engine()).isReady()) showButton(true);
  else load();
}

void DoubleCoinsAdsController::load() {
  // WatchAd() calls this on each press without a ready ad; the guard keeps repeated presses from
  // stacking requests.
  if (isLoading) return;
  isLoading = true;
  rewardedAds(engine()).load([this, life = std::weak_ptr<void>(lifetime())](bool ok, const std::string& error) {
    if (life.expired()) return;
    isLoading = false;
    if (!ok) {
      log::info("Failed to load RewardedAds: {}", error);
      return;
    }
    log::info("RewardedAds loaded");
    showButton(true);
  });
}

// The single gate for this offer. Callers may ask for "on" freely, so an ad that finishes loading
// after the Bits were doubled still leaves the button off.
void DoubleCoinsAdsController::showButton(bool on) {
  // Nothing to double: the offer stays off.
  if (on && (!coins || !coins->currentRoundCollectedCoins || coins->currentRoundCollectedCoins->value <= 0 || coins->hasDoubledCoins))
    on = false;
  if (FadeGroup* g = adButton.get()) {
    // Off dims the button to 0.4 alpha rather than hiding it. That 0.4 is an opacity; kFade, the
    // same number, is a duration in seconds.
    startRoutine(fadeGroup(Handle<FadeGroup>(g), on ? 1.0f : 0.4f, kFade));
    g->interactable = on;
  }
  if (Button* b = button.get()) b->interactable = on;
}

// Grants nothing despite its name: it only switches the button off. The Bits are added in
// OnAdDone().
void DoubleCoinsAdsController::RewardPlayer() { showButton(false); }

void DoubleCoinsAdsController::WatchAd() {
  if (waitingForAd_) return;
  if (coins && coins->hasDoubledCoins) {
    log::info("This round's Bits were doubled already");
    showButton(false);
    return;
  }
  RewardedAdsService& client = rewardedAds(engine());
  if (!client.isReady()) {
    load();
    return;
  }
  // Set before show() so that OnAdDone() can clear it even if the result comes immediately.
  waitingForAd_ = true;
  raise(onShowLoader);
  log::info("Show ad");
  client.show([this, life = std::weak_ptr<void>(lifetime())](AdResult r) {
    if (!life.expired()) OnAdDone(r);
  });
}

void DoubleCoinsAdsController::OnAdDone(AdResult res) {
  waitingForAd_ = false;
  raise(onHideLoader);
  log::info("Ads finished with result: {}", adResultName(res));
  if (res != AdResult::Finished) {
    load();  // another ad for another try; no toast: nothing was doubled
    return;
  }
  // Runs before the checks below, so the button goes off after a finished ad even when there is
  // nothing left to double.
  RewardPlayer();
  if (!coins || coins->hasDoubledCoins || !coins->currentRoundCollectedCoins) return;
  // The round's Bits once more, once per round (the wallet's flag is cleared when a round starts).
  const int bits = coins->currentRoundCollectedCoins->value;
  // The flag is raised before the coins are added, so code reached through AddCoins() already sees
  // the round as doubled. A round of 120 Bits gets 120 more.
  coins->hasDoubledCoins = true;
  coins->AddCoins(bits);
  log::info("The round's {} Bits doubled", bits);
  sendAdEvent(*this);
  if (AudioEmitter* s = rewardSound.get()) s->PlayOnce();
  toastGreen("SCREEN_ENDGAME_COINS_DOUBLED");
  // Comes last, so listeners find the wallet and its flag already updated.
  OnCoinsDoubled.invoke();
}

// ------------------------------------------------------------------ registry

DL_REGISTER_TYPE(RewardedAdScreen, Component) {
  // The strings are registered separately from the C++ identifiers, so renaming a member does not
  // rename its entry; lookups by name depend on the string.
  t.field("view", &RewardedAdScreen::view);
  t.field("card", &RewardedAdScreen::card);
  t.field("advertiserText", &RewardedAdScreen::advertiserText);
  t.field("headlineText", &RewardedAdScreen::headlineText);
  t.field("logoText", &RewardedAdScreen::logoText);
  t.field("countdownText", &RewardedAdScreen::countdownText);
  t.field("progressBar", &RewardedAdScreen::progressBar);
  t.field("closeSound", &RewardedAdScreen::closeSound);
  t.field("rewardSound", &RewardedAdScreen::rewardSound);
  t.method("Close", &RewardedAdScreen::Close);
}
DL_REGISTER_TYPE(MobileServicesInit, AsyncLoader) { t.field("doneLoading", &MobileServicesInit::doneLoading); }
DL_REGISTER_TYPE(WatchAdController, Component) {
  t.field("OnWatchedRewardedAd", &WatchAdController::OnWatchedRewardedAd);
  t.field("OnError", &WatchAdController::OnError);
}
// Only these members are registered. Running state such as isLoading and waitingForAd_ is left out
// and starts from its default.
DL_REGISTER_TYPE(FreeRewardWithAdController, Component) {
  t.field("product", &FreeRewardWithAdController::product);
  t.field("buttonGroup", &FreeRewardWithAdController::buttonGroup);
  t.field("loaderGroup", &FreeRewardWithAdController::loaderGroup);
  t.field("adButton", &FreeRewardWithAdController::adButton);
  t.field("amountText", &FreeRewardWithAdController::amountText);
  t.field("onShowLoader", &FreeRewardWithAdController::onShowLoader);
  t.field("onHideLoader", &FreeRewardWithAdController::onHideLoader);
  t.field("numberOfAdsViewed", &FreeRewardWithAdController::numberOfAdsViewed);
  t.field("epochSinceFirstView", &FreeRewardWithAdController::epochSinceFirstView);
  t.field("maxAdsViewed", &FreeRewardWithAdController::maxAdsViewed);
  t.field("availableInGroup", &FreeRewardWithAdController::availableInGroup);
  t.field("availableInText", &FreeRewardWithAdController::availableInText);
  t.field("rewardSound", &FreeRewardWithAdController::rewardSound);
  t.method("WatchAd", &FreeRewardWithAdController::WatchAd);
}
DL_REGISTER_TYPE(DoubleCoinsAdsController, Component) {
  t.field("adButton", &DoubleCoinsAdsController::adButton);
  t.field("button", &DoubleCoinsAdsController::button);
  t.field("label", &DoubleCoinsAdsController::label);
  t.field("coins", &DoubleCoinsAdsController::coins);
  t.field("onShowLoader", &DoubleCoinsAdsController::onShowLoader);
  t.field("onHideLoader", &DoubleCoinsAdsController::onHideLoader);
  t.field("rewardSound", &DoubleCoinsAdsController::rewardSound);
  t.field("OnCoinsDoubled", &DoubleCoinsAdsController::OnCoinsDoubled);
  t.method("WatchAd", &DoubleCoinsAdsController::WatchAd);
  // Registered next to WatchAd, so a binding can also switch the button off without granting
  // anything.
  t.method("RewardPlayer", &DoubleCoinsAdsController::RewardPlayer);
}

}  // namespace dl
