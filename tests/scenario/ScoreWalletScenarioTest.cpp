// A wallet through a round: a coin carrier's death credits the round amount through the scene's
// wallet link, a focus change banks at once, the round's end banks only the rest, a new round's Init
// keeps what an abandoned round left, and spending compares with the balance.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/components/PhysicsModule.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Units/DeathController.h"

namespace dl::test {
namespace {

constexpr const char* kAssets = R"([
  {"type": "PlayerPrefIntVariable", "name": "SWS_Bits", "ID": "SWS_Bits"},
  {"type": "IntVariable", "name": "SWS_RoundBits"},
  {"type": "IntVariable", "name": "SWS_CoinValue", "value": 5},
  {"type": "FloatVariable", "name": "SWS_Ratio", "value": 1},
  {"type": "CoinManager", "name": "SWS_Wallet", "currentRoundCollectedCoins": "@SWS_RoundBits", "collectedCoins": "@SWS_Bits"}])";

constexpr const char* kRound = R"({"entities": [
  {"name": "Coin", "tag": "Enemy", "components": [
    {"type": "Rigidbody2D", "bodyType": "Moved"}, {"type": "CircleCollider2D", "radius": 0.3},
    {"type": "DeathController"},
    {"type": "CoinEnemyMovementController", "coinValue": "@SWS_CoinValue", "coinManager": "@SWS_Wallet",
     "planningMovementSpeedMultiplier": "@SWS_Ratio", "directionSetter": "./Direction"}],
   "children": [{"name": "Direction", "position": [1, 0, 0]}]}]})";

class ScoreWallet : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrefs(engine, &store);
    ASSERT_EQ(engine.system<AssetDatabase>().loadDocument("score_wallet_assets.json", kAssets), 0);
    wallet = engine.system<AssetDatabase>().get<CoinManager>("SWS_Wallet");
    balance = engine.system<AssetDatabase>().get<PlayerPrefIntVariable>("SWS_Bits");
    balance->SetValue(30);
    wallet->Init();
  }
  void TearDown() override { setPrefs(engine, nullptr); }

  // A coin carrier dies in a fresh round scene (its 5 coins go to the round amount).
  void killCoinCarrier() {
    Scene& s = engine.createScene("SWS_Round" + std::to_string(++rounds));
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.system<SceneLoader>().buildFromText("round.json", kRound, s, &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (Entity* root : s.roots()) engine.place(*root);
    engine.runFrame(0.02f);
    for (Entity* root : s.roots())
      if (auto* d = root->getComponent<DeathController>()) d->SelfDestruct();
    engine.runFrame(0.02f);
  }
  int stored() const { return store.getInt("SWS_Bits", -1); }

  MemoryPrefs store;
  Engine engine;
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  CoinManager* wallet = nullptr;
  PlayerPrefIntVariable* balance = nullptr;
  int rounds = 0;
};

TEST_F(ScoreWallet, CoinCarrierCreditsTheRoundAmountNotTheBalance) {
  killCoinCarrier();
  EXPECT_EQ(wallet->currentRoundCollectedCoins->value, 5);
  EXPECT_EQ(stored(), 30);
  wallet->AcceptTempCoins();
  wallet->AcceptTempCoins();
  EXPECT_EQ(stored(), 35) << "banked once";
}

TEST_F(ScoreWallet, FocusChangeBanksAtOnceAndTheRoundsEndBanksOnlyTheRest) {
  wallet->AddTempCoins(7);
  wallet->AcceptTempCoins();  // the application lost focus mid-round
  EXPECT_EQ(stored(), 37);
  killCoinCarrier();          // the round goes on
  wallet->AcceptTempCoins();  // the result screen
  EXPECT_EQ(stored(), 42) << "coins collected after the focus change are kept too";
  wallet->AcceptTempCoins();
  EXPECT_EQ(stored(), 42);
}

TEST_F(ScoreWallet, ANewRoundKeepsWhatAnAbandonedRoundCollected) {
  wallet->AddTempCoins(9);  // the round is left through the menu: no result screen banks it
  wallet->Init();
  EXPECT_EQ(stored(), 39);
  EXPECT_EQ(wallet->currentRoundCollectedCoins->value, 0);
  EXPECT_FALSE(wallet->hasAcceptedCoins);
  wallet->Init();
  EXPECT_EQ(stored(), 39);
}

TEST_F(ScoreWallet, SpendingTheWholeBalanceIsAllowedAndUpdatesAreRelayedOnce) {
  int updates = 0;
  Subscription sub = wallet->OnCoinsUpdated.add([&] { ++updates; });
  wallet->Init();  // a second Init must not relay twice
  EXPECT_TRUE(wallet->CanUseAmount(30));
  EXPECT_FALSE(wallet->CanUseAmount(31));
  wallet->AddCoins(-30);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(wallet->CollectedCoins(), 0);
  EXPECT_FALSE(wallet->CanUseAmount(1));
}

}  // namespace
}  // namespace dl::test
