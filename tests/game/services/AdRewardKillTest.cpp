// A free-coins ad reward survives being killed at any moment: a child process watches finished ads
// one after another on the real saved-game file and is killed with SIGKILL at a seeded moment; after
// each of 200 kills the file holds exactly the Bits of the ads it counts (nothing paid twice, nothing
// counted unpaid), and the next child goes on from there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/services/AdsService.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Ads/RewardedAds.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Store/IAPProducts.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

constexpr int kAmount = 50;

// The child's game: the saved game on `dir`, the offer, and finished ads as fast as the network gives them.
[[noreturn]] void watchAdsForever(const fs::path& dir) {
  log::setQuiet(true);
  Engine engine;
  engine.makeCurrent();
  if (!engine.system<PreferencesStore>().openDefault(dir)) ::_exit(2);
  auto viewed = std::make_shared<PlayerPrefIntVariable>();
  viewed->ID = "numberOfAdsViewed";
  viewed->Load();
  auto day = std::make_shared<PlayerPrefStringVariable>();
  day->ID = "epochSinceFirstView";
  day->defaultValue = "0";
  day->Load();
  auto max = std::make_shared<FloatVariable>();
  max->value = 1e9f;
  auto balance = std::make_shared<PlayerPrefIntVariable>();
  balance->ID = "Bits";
  balance->Load();
  auto round = std::make_shared<IntVariable>();
  auto wallet = std::make_shared<CoinManager>();
  wallet->collectedCoins = balance.get();
  wallet->currentRoundCollectedCoins = round.get();
  auto item = std::make_shared<IAPCoinPackSO>();
  item->amount = kAmount;
  item->coinManager = wallet.get();

  SandboxRewardedAds& ads = sandboxRewardedAds(engine);
  ads.answerDelay = 0;
  ads.adLength = 0;
  Scene& scene = engine.createScene("Shop");
  Entity* e = scene.createEntity("FreeCoins");
  auto* offer = e->addComponent<FreeRewardWithAdController>();
  offer->product = item.get();
  offer->numberOfAdsViewed = viewed.get();
  offer->epochSinceFirstView = day.get();
  offer->maxAdsViewed = max.get();
  engine.place(*e);
  for (;;) {
    engine.runFrame(1.0f / 60);
    if (ads.showing()) ads.close();
    else offer->WatchAd();
  }
}

TEST(AdRewardKill, NothingPaidTwiceNothingCountedUnpaidAcrossTwoHundredKills) {
  const fs::path dir = fs::temp_directory_path() / ("dashline-adkill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 seeded(20251230);
  std::uniform_int_distribution<int> microseconds(2000, 40000);
  int kills = 0, lastCount = 0, progressed = 0;
  for (int i = 0; i < 200; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) watchAdsForever(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds(seeded)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ++kills;

    PreferencesStore store;
    ASSERT_TRUE(store.openDefault(dir));
    const int count = store.getInt("numberOfAdsViewed", 0);
    const int bits = store.getInt("Bits", 0);
    ASSERT_EQ(bits, count * kAmount) << "after kill " << kills;
    ASSERT_GE(count, lastCount) << "after kill " << kills;
    progressed += count > lastCount;
    lastCount = count;
    store.close();
  }
  EXPECT_EQ(kills, 200);
  EXPECT_GT(progressed, 0) << "no kill came after a finished ad: the test saw nothing";
  std::printf("ad reward kill test: %d kills, %d ads paid, %d kills after new ads\n", kills, lastCount, progressed);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
