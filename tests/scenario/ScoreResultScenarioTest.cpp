// The result screen's chain of synchronous loaders, from scene data: the overall score, the time
// figure, the selected world's high score (kept in the preferences store), the world's lock state,
// and the round's Bits banked once when the chain is done.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Progression/Currency/CoinManager.h"

namespace dl::test {
namespace {

// Each test sets shared assets by name, opens a throwaway result scene built from text and reads
// the outcome back from those assets or from the in-memory preferences behind them. The asset
// table and the scene text are joined by their "@" names, so a name changed in one has to change
// in the other. The fixture installs the preferences before anything writes a PlayerPref variable,
// so those writes land in the store that the assertions read.
constexpr const char* kAssets = R"([
  {"type": "FloatVariable", "name": "SRS_TimeLeft"}, {"type": "FloatVariable", "name": "SRS_LevelTime", "value": 60},
  {"type": "FloatVariable", "name": "SRS_TimeUsed"}, {"type": "FloatVariable", "name": "SRS_Score"},
  {"type": "FloatVariable", "name": "SRS_Overall"}, {"type": "BoolVariable", "name": "SRS_Beat"},
  {"type": "PlayerPrefIntVariable", "name": "SRS_High", "ID": "SRS_High"},
  {"type": "PlayerPrefIntVariable", "name": "SRS_Unlocked", "ID": "SRS_Unlocked"},
  {"type": "PlayerPrefIntVariable", "name": "SRS_Selected", "ID": "SRS_Selected", "defaultValue": 3},
  {"type": "CreatureInformation", "name": "SRS_World", "ID": 3, "isUnlocked": "@SRS_Unlocked", "highScore": "@SRS_High"},
  {"type": "CreatureHolder", "name": "SRS_Holder", "creatures": ["@SRS_World"]},
  {"type": "PlayerPrefIntVariable", "name": "SRS_Bits", "ID": "SRS_Bits"},
  {"type": "IntVariable", "name": "SRS_RoundBits"},
  {"type": "CoinManager", "name": "SRS_Wallet", "currentRoundCollectedCoins": "@SRS_RoundBits", "collectedCoins": "@SRS_Bits"}])";

// The loader entry names the entity, then the component on it. Banking hangs on OnDoneLoading, so
// opening the screen calls AcceptTempCoins without the test doing so.
constexpr const char* kResult = R"({"entities": [{"name": "Result", "components": [
  {"type": "CalculateScore", "timeLeft": "@SRS_TimeLeft", "levelTime": "@SRS_LevelTime", "timeUsed": "@SRS_TimeUsed",
   "killScore": "@SRS_Score", "overallScore": "@SRS_Overall", "hasBeatHighscore": "@SRS_Beat"},
  {"type": "InitializationController", "loaders": ["Result:CalculateScore"],
   "OnDoneLoading": [{"target": "@SRS_Wallet", "method": "AcceptTempCoins"}]}]}]})";

class ScoreResult : public ::testing::Test {
 protected:
  void SetUp() override {
    setPrefs(engine, &store);
    ASSERT_EQ(engine.system<AssetDatabase>().loadDocument("score_result_assets.json", kAssets), 0);
    // The result scene has no reference to the world or its high score; the selector supplies the
    // link. Nothing here writes SRS_Selected, so its default of 3 picks SRS_World, whose ID is 3.
    Entity* sel = engine.createScene("SRS_Boot").createEntity("Selector");
    auto* s = sel->addComponent<CreatureSelectorHandler>();
    s->creatureHolder = get<CreatureHolder>("SRS_Holder");
    s->selectedCreatureID = get<PlayerPrefIntVariable>("SRS_Selected");
    engine.place(*sel);
    get<PlayerPrefIntVariable>("SRS_Unlocked")->SetValue(0);
    get<PlayerPrefIntVariable>("SRS_Bits")->SetValue(0);
    // Init also banks a leftover round amount, so it runs after the balance is zeroed; with no
    // coins collected yet, the balance stays 0.
    get<CoinManager>("SRS_Wallet")->Init();
  }
  void TearDown() override {
    setPrefs(engine, nullptr);
  }
  template <class T> T* get(const std::string& name) { return engine.system<AssetDatabase>().get<T>(name); }

  // Opens one result screen: its chain runs when the screen first runs.
  void openResultScreen() {
    // The counter gives each screen its own scene name, as a test may open several.
    Scene& s = engine.createScene("SRS_Result" + std::to_string(++screens));
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.system<SceneLoader>().buildFromText("result.json", kResult, s, &errors));
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    for (Entity* root : s.roots()) engine.place(*root);
    engine.runFrame(1.0f / 60);
  }

  // Declared before the engine, which is given a pointer to it, so it is destroyed after the
  // engine.
  MemoryPrefs store;
  Engine engine;
  int screens = 0;
};

TEST_F(ScoreResult, OverallScoreIsTheKillScoreAndOnlyAHigherWholeScoreIsARecord) {
  struct Case { int stored; float killScore; int high; bool beat; };
  // The record test compares whole scores: 120.9 counts as 120 and does not beat 120, and 0.5
  // counts as 0. The overall score still keeps its fraction.
  for (const Case& c : {Case{120, 150, 150, true}, Case{120, 120.9f, 120, false}, Case{120, 120, 120, false},
                        Case{120, 90, 120, false}, Case{0, 0.5f, 0, false}}) {
    store.setInt("SRS_High", c.stored);
    // Starting from the opposite of the expected value makes a flag that was never written fail in
    // both directions.
    get<BoolVariable>("SRS_Beat")->SetValue(!c.beat);  // the loader clears it first
    get<FloatVariable>("SRS_Score")->SetValue(c.killScore);
    // With 20 of the 60 seconds left, a time bonus would show up in the overall score.
    get<FloatVariable>("SRS_TimeLeft")->SetValue(20);
    openResultScreen();
    EXPECT_FLOAT_EQ(get<FloatVariable>("SRS_Overall")->value, c.killScore) << "no time points are added";
    EXPECT_EQ(store.getInt("SRS_High", -1), c.high) << c.killScore;
    EXPECT_EQ(get<BoolVariable>("SRS_Beat")->value, c.beat) << c.killScore;
    EXPECT_EQ(store.getInt("SRS_Unlocked", -1), 1) << "the world's lock state is refreshed";
  }
}

TEST_F(ScoreResult, TheStoredHighScoreIsReadAfreshNotFromTheLastCopy) {
  auto* high = get<PlayerPrefIntVariable>("SRS_High");
  // Leaves 100 as the variable's own copy while the store moves on to 300. A score of 200 lies
  // between them, so comparing with the old copy would report a record and overwrite 300.
  high->SetValue(100);
  store.setInt("SRS_High", 300);  // written by someone else since (another screen, a restored save)
  get<FloatVariable>("SRS_Score")->SetValue(200);
  openResultScreen();
  EXPECT_EQ(store.getInt("SRS_High", -1), 300);
  EXPECT_FALSE(get<BoolVariable>("SRS_Beat")->value);
}

TEST_F(ScoreResult, TimeFigureIsTheTimeLeftRoundedHalvesToEven) {
  // 12.5 and 13.5 are both needed: rounding halves up would turn 12.5 into 13, and cutting off the
  // fraction would turn 13.5 into 13.
  for (auto [left, used] : {std::pair{12.5f, 12.f}, {13.5f, 14.f}, {7.4f, 7.f}, {0.f, 0.f}}) {
    get<FloatVariable>("SRS_TimeLeft")->SetValue(left);
    openResultScreen();
    EXPECT_FLOAT_EQ(get<FloatVariable>("SRS_TimeUsed")->value, used) << left;
  }
}

TEST_F(ScoreResult, TheRoundsBitsAreBankedOnceHoweverOftenTheScreenOpens) {
  auto* wallet = get<CoinManager>("SRS_Wallet");
  wallet->AddTempCoins(12);
  openResultScreen();
  EXPECT_EQ(store.getInt("SRS_Bits", -1), 12);
  openResultScreen();  // a revived round lost again, with nothing collected since
  // Banking leaves the round amount at 12, so a repeat call can't rely on finding zero: the wallet
  // must add only what it has not banked yet, here nothing.
  wallet->AcceptTempCoins();
  EXPECT_EQ(store.getInt("SRS_Bits", -1), 12);
  EXPECT_TRUE(wallet->hasAcceptedCoins);
  EXPECT_EQ(get<IntVariable>("SRS_RoundBits")->value, 12) << "the round's figure stays for the screens";
}

}  // namespace
}  // namespace dl::test
