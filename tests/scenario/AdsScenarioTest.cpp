// Rewarded ads in the real scenes, headless, watched and closed on the ad screen as a player does: the
// revive after a finished ad only; the shop's free-coins offer up to its daily limit, kept at the limit
// wherever the ad is asked for, back on the next local day; the end screen's double coins granted once
// per round and only for a finished ad; the ad loader hidden for every result.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/platform/Clock.h"
#include "engine/services/AdsService.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Ads/RewardedAds.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

using namespace std::chrono_literals;

class Ads : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    engine.system<WallClock>().use(&clock);
    ServiceSettings settings;
    settings.dataDir = dataDir;
    engine.addModule<ServicesModule>(settings);  // the store behind the offer connects through it
    ads().adLength = 2;
    get<PlayerPrefIntVariable>("NumberOfAdsViewed")->SetValue(0);
    get<PlayerPrefStringVariable>("EpochSinceFirstView")->SetValue("0");
    balance()->SetValue(0);
    hides = get<EventObjectScriptable>("OnHideAdLoader")->AddListener([this](const std::any&) { ++loaderHidden; });
  }
  void TearDown() override {
    engine.system<WallClock>().use(nullptr);
    RoundScene::TearDown();
    std::filesystem::remove_all(dataDir);
  }
  SandboxRewardedAds& ads() { return sandboxRewardedAds(engine); }
  PlayerPrefIntVariable* balance() { return get<PlayerPrefIntVariable>("BitsBalance"); }
  int viewed() { return get<PlayerPrefIntVariable>("NumberOfAdsViewed")->LatestValue(); }
  Entity* in(const char* sceneName, const std::string& path) {
    Scene* s = engine.scene(sceneName);
    if (!s) return nullptr;
    const size_t slash = path.find('/');
    for (Entity* root : s->roots())
      if (root->name() == path.substr(0, slash)) return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
  }
  bool runUntilOpen(const char* scene, int limit = 400) {
    for (int i = 0; i < limit && !engine.sceneByName(scene).valid(); ++i) frames(1);
    return engine.sceneByName(scene).valid();
  }
  // The menu, and the shop opened past its loading overlay: the free-coins offer stands there.
  void OpenMenu() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(2);
    click("Canvas/ShopButton");
    Entity* loading = in("MainMenu", "Canvas/Store/LoadingOverlay");
    ASSERT_NE(loading, nullptr);
    auto* group = loading->getComponent<FadeGroup>();
    for (int i = 0; i < 600 && (group->blocksHits || group->alpha > 0.01f); ++i) frames(1);
    seconds(2);  // the offer initialises the client and loads an ad
    offer = engine.findComponent<FreeRewardWithAdController>();
    ASSERT_NE(offer, nullptr);
  }
  bool offered() {
    Button* b = in("MainMenu", "Canvas/Store/FreeCoins/Watch")->getComponent<Button>();
    return b->isInteractable();
  }
  std::string availableIn() { return in("MainMenu", "Canvas/Store/FreeCoins/AvailableIn/Text")->getComponent<Label>()->text; }
  // Presses the free-coins button and watches the ad (to its end or not).
  bool freeCoins(bool toTheEnd) {
    click("Canvas/Store/FreeCoins/Watch");
    bool shown = watchAd(toTheEnd);
    seconds(1);  // the reward, and the next ad loading
    return shown;
  }
  // Loses the round with `bits` collected; the game-over screen is open afterwards.
  void loseWithBits(int bits) {
    Open();
    get<CoinManager>("BitsWallet")->AddTempCoins(bits);
    get<IntVariable>("PlayerLives")->SetValue(1);
    death->OnLoseLife();
    ASSERT_TRUE(runUntilOpen("GameOver"));
    seconds(2);
  }

  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("dashline-ads-" + std::to_string(::getpid()));
  ManualClock clock{fromDateTime({2025, 6, 3, 10, 15, 0})};  // a Tuesday morning, local time = UTC
  FreeRewardWithAdController* offer = nullptr;
  Subscription hides;
  int loaderHidden = 0;
};

// ------------------------------------------------------------------ revive

TEST_F(Ads, OnlyAFinishedAdRevivesTheRound) {
  enum class Way { Finish, CloseEarly, FailToShow };
  struct Case {
    const char* what;
    Way way;
    bool revived;
  } cases[] = {
      {"finished", Way::Finish, true},
      {"skipped: closed before the countdown ended", Way::CloseEarly, false},
      {"failed to show", Way::FailToShow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    get<BoolVariable>("HasRevived")->SetValue(false);
    ads().reset();
    ads().adLength = 2;
    loseWithBits(0);
    if (c.way == Way::FailToShow) ads().failNextShow("The ad could not be displayed");
    click("Canvas/Panel/Buttons/Revive");
    if (c.way == Way::FailToShow) {
      EXPECT_FALSE(watchAd()) << "nothing came on screen";
    } else {
      EXPECT_TRUE(watchAd(c.way == Way::Finish));
    }
    seconds(1);
    EXPECT_EQ(state() == GameState::Planning, c.revived);
    EXPECT_EQ(engine.sceneByName("GameOver").valid(), !c.revived);
    if (!c.revived) {
      Entity* revive = in("GameOver", "Canvas/Panel/Buttons/Revive");
      ASSERT_NE(revive, nullptr);
      EXPECT_TRUE(revive->activeSelf()) << "the offer stays for another try";
    }
  }
}

// ------------------------------------------------------------------ free coins

TEST_F(Ads, FreeCoinsUpToTheDailyLimitAndBackOnTheNextLocalDay) {
  OpenMenu();
  ASSERT_TRUE(offered());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(freeCoins(true)) << "ad " << i;
    EXPECT_EQ(balance()->LatestValue(), 50 * i);
    EXPECT_EQ(viewed(), i);
  }
  // The limit (3) is reached: the offer shows when it comes back instead of its button.
  EXPECT_FALSE(offered());
  EXPECT_EQ(availableIn(), "Back in 14H");
  // Asked for anyway (a binding elsewhere, a press that raced the fade): no ad, no Bits.
  const int shown = ads().shownCount();
  offer->WatchAd();
  seconds(1);
  EXPECT_EQ(ads().shownCount(), shown);
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(balance()->LatestValue(), 150);

  // Late in the evening the wait reads in minutes, then seconds.
  clock.set(fromDateTime({2025, 6, 3, 23, 40, 0}));
  seconds(1.1f);
  EXPECT_EQ(availableIn(), "Back in 20M");
  clock.set(fromDateTime({2025, 6, 3, 23, 59, 50}));
  seconds(1.1f);
  EXPECT_EQ(availableIn(), "Back in 10S");

  // Just after local midnight the offer is back, with a fresh count.
  clock.set(fromDateTime({2025, 6, 4, 0, 0, 30}));
  seconds(2);
  EXPECT_TRUE(offered());
  EXPECT_EQ(viewed(), 0);
  ASSERT_TRUE(freeCoins(true));
  EXPECT_EQ(balance()->LatestValue(), 200);
  EXPECT_EQ(viewed(), 1);
}

TEST_F(Ads, TheOfferStandsAsItShouldWhenTheShopOpensAgain) {
  ads().answerDelay = 1.5;  // the ad arrives after the player left the shop
  ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
  frames(2);
  click("Canvas/ShopButton");
  seconds(0.5f);
  Entity* store = in("MainMenu", "Canvas/Store");
  ASSERT_NE(store, nullptr);
  store->setActive(false);  // left at once
  seconds(4);
  ASSERT_TRUE(ads().isReady()) << "loaded while the shop was closed";
  store->setActive(true);
  frames(2);
  EXPECT_TRUE(offered());
  Entity* watch = in("MainMenu", "Canvas/Store/FreeCoins/Watch");
  EXPECT_GT(watch->getComponent<FadeGroup>()->alpha, 0.99f) << "shown, not only pressable";
}

TEST_F(Ads, ANewDayAtTheNextStartResetsTheCountEvenWithinADay) {
  clock.set(fromDateTime({2025, 6, 3, 23, 50, 0}));
  OpenMenu();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(freeCoins(true));
  EXPECT_FALSE(offered());
  // Ten minutes later, on the next local day, the menu opens again (a new start).
  clock.set(fromDateTime({2025, 6, 4, 0, 1, 0}));
  ads().reset();
  OpenMenu();
  EXPECT_EQ(viewed(), 0);
  EXPECT_TRUE(offered());
}

TEST_F(Ads, SkippedOrFailedFreeCoinsAdsGiveNothingAndTheLoaderHidesForEveryResult) {
  OpenMenu();
  ASSERT_TRUE(freeCoins(false));  // closed before the countdown ended
  EXPECT_EQ(balance()->LatestValue(), 0);
  EXPECT_EQ(viewed(), 0);
  EXPECT_EQ(loaderHidden, 1);
  ASSERT_TRUE(offered()) << "another ad is loaded for another try";

  ads().failNextShow("The ad could not be displayed");
  click("Canvas/Store/FreeCoins/Watch");
  seconds(1);
  EXPECT_EQ(balance()->LatestValue(), 0);
  EXPECT_EQ(loaderHidden, 2);

  ASSERT_TRUE(freeCoins(true));
  EXPECT_EQ(balance()->LatestValue(), 50);
  EXPECT_EQ(loaderHidden, 3);
  // Its toast is drawn: it stands on the menu's canvas.
  auto toasts = engine.findComponents<ToastPopUpController>();
  ASSERT_FALSE(toasts.empty());
  bool onCanvas = false;
  for (Entity* e = &toasts.back()->entity(); e; e = e->parent()) onCanvas = onCanvas || e->getComponent<Canvas>();
  EXPECT_TRUE(onCanvas);
}

// ------------------------------------------------------------------ double coins

TEST_F(Ads, DoubleCoinsGrantsTheRoundsBitsOnceMoreOncePerRoundAndOnlyWhenFinished) {
  loseWithBits(12);
  ASSERT_EQ(balance()->LatestValue(), 12) << "the end screen banks the round's Bits";
  auto* doubler = engine.findComponent<DoubleCoinsAdsController>();
  ASSERT_NE(doubler, nullptr);
  auto toastCount = [&] { return static_cast<int>(engine.findComponents<ToastPopUpController>().size()); };

  // Skipped: nothing doubled, no toast, the offer stays.
  click("Canvas/Panel/DoubleCoins");
  ASSERT_TRUE(watchAd(false));
  seconds(1);
  EXPECT_EQ(balance()->LatestValue(), 12);
  EXPECT_EQ(toastCount(), 0);
  EXPECT_EQ(loaderHidden, 1);

  // Finished: the round's 12 Bits once more, then the toast.
  click("Canvas/Panel/DoubleCoins");
  ASSERT_TRUE(watchAd(true));
  seconds(0.5f);
  EXPECT_EQ(balance()->LatestValue(), 24);
  EXPECT_EQ(toastCount(), 1);
  EXPECT_EQ(loaderHidden, 2);

  // Once per round: asked again on this screen, nothing shows.
  seconds(1);
  const int shown = ads().shownCount();
  doubler->WatchAd();
  seconds(1);
  EXPECT_EQ(ads().shownCount(), shown);
  EXPECT_EQ(balance()->LatestValue(), 24);

  // Revived and lost again: the same round's second end screen offers no second doubling. (The
  // doubling used the loaded ad: the first press on revive fetches the next one.)
  click("Canvas/Panel/Buttons/Revive");
  seconds(1);
  click("Canvas/Panel/Buttons/Revive");
  ASSERT_TRUE(watchAd(true));
  seconds(1);
  ASSERT_EQ(state(), GameState::Planning);
  get<IntVariable>("PlayerLives")->SetValue(1);
  death->OnLoseLife();
  ASSERT_TRUE(runUntilOpen("GameOver"));
  seconds(2);
  auto* again = engine.findComponent<DoubleCoinsAdsController>();
  ASSERT_NE(again, nullptr);
  again->WatchAd();
  seconds(1);
  EXPECT_FALSE(ads().showing());
  EXPECT_EQ(balance()->LatestValue(), 24);
}

}  // namespace
}  // namespace dl::test
