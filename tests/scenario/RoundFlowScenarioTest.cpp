// A timed round played headless from scene data: the start-up countdown starts the clock, the clock
// runs out and the game-over screen is added over the round, the result is recorded, a rewarded ad
// revives the round once, the clock runs out again (no second revive), and retry reloads the round.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/RoundFlow/EndOfRound/EndScreenButtons.h"
#include "game/Objects/RoundFlow/EndOfRound/ReviveController.h"
#include "engine/services/AdsService.h"

namespace dl::test {
namespace {

// Serves scene documents from memory, so a test's scenes are plain text keyed by name. Each build
// goes through the running engine's own SceneLoader, so the text is wired up by the same code as
// any other scene document given to it.
class TextScenes : public SceneSource {
 public:
  // Filled in SetUp before the first load. build() reads it with at(), which throws on an unknown
  // name, so hasScene() has to be asked first.
  std::map<std::string, std::string> docs;
  bool hasScene(const std::string& name) const override { return docs.count(name) != 0; }
  bool build(const std::string& name, Scene& scene) override {
    std::vector<std::string> errors;
    bool ok = dl::Engine::current().system<dl::SceneLoader>().buildFromText(name + ".json", docs.at(name), scene, &errors);
    // Each loader error becomes its own test failure, so a wrong reference in the JSON is named in
    // the output.
    for (auto& e : errors) ADD_FAILURE() << e;
    // A scene that was built but reported errors still counts as not built.
    return ok && errors.empty();
  }
};

// The shared values through which the scenes below talk to each other; "@Name" in a document
// refers to the asset of that name. The numbers matter to the assertions: a 20 s round, 10 s after
// a revive, a score of 250.7, and a selected ID of 7 that matches the ID of RFS_World.
constexpr const char* kAssets = R"([
  {"type": "GameStateVariable", "name": "RFS_State", "value": "MainMenu"},
  {"type": "BoolVariable", "name": "RFS_Started"}, {"type": "BoolVariable", "name": "RFS_Endless"},
  {"type": "BoolVariable", "name": "RFS_UsingTimer", "value": true}, {"type": "BoolVariable", "name": "RFS_KilledByTime"},
  {"type": "BoolVariable", "name": "RFS_Active"}, {"type": "BoolVariable", "name": "RFS_HasRevived"},
  {"type": "BoolVariable", "name": "RFS_WasRetry"}, {"type": "BoolVariable", "name": "RFS_CannotLose"},
  {"type": "IntVariable", "name": "RFS_Retries"},
  {"type": "FloatVariable", "name": "RFS_Length"}, {"type": "FloatVariable", "name": "RFS_ReviveTime", "value": 10},
  {"type": "FloatVariable", "name": "RFS_Timer"}, {"type": "FloatVariable", "name": "RFS_Score", "value": 250.7},
  {"type": "EventObjectScriptable", "name": "RFS_CanStart"}, {"type": "EventObjectScriptable", "name": "RFS_TimerDone"},
  {"type": "EventObjectScriptable", "name": "RFS_Revive"},
  {"type": "StringVariable", "name": "RFS_RoundName", "value": "RFS_Round"},
  {"type": "StringVariable", "name": "RFS_GameOverName", "value": "RFS_GameOver"},
  {"type": "StringVariable", "name": "RFS_VictoryName", "value": "RFS_Victory"},
  {"type": "PlayerPrefIntVariable", "name": "RFS_Unlocked", "ID": "RFS_Unlocked", "defaultValue": 1},
  {"type": "PlayerPrefIntVariable", "name": "RFS_High", "ID": "RFS_High", "defaultValue": 0},
  {"type": "PlayerPrefIntVariable", "name": "RFS_Finished", "ID": "RFS_Finished", "defaultValue": 0},
  {"type": "PlayerPrefIntVariable", "name": "RFS_Selected", "ID": "RFS_Selected", "defaultValue": 7},
  {"type": "CreatureInformation", "name": "RFS_World", "ID": 7, "isUnlocked": "@RFS_Unlocked", "roundLength": 20,
   "highScore": "@RFS_High", "hasFinishedLevel": "@RFS_Finished", "sceneName": "@RFS_RoundName"},
  {"type": "CreatureHolder", "name": "RFS_Holder", "creatures": ["@RFS_World"]}])";

// The round is wired by events. Countdown raises RFS_CanStart, which calls StartLevel, whose
// OnLevelStart starts the clock. The clock raises RFS_TimerDone, which calls OnGameOver, and the
// state watcher then has EndScreenLoader add the end scene. RFS_Revive restores the state and the
// clock and unloads the game-over scene.
constexpr const char* kRound = R"({"entities": [
  {"name": "Round", "components": [
    {"type": "GameManager", "gameState": "@RFS_State", "currentScore": "@RFS_Score",
     "OnLevelStart": [{"target": "Clock:RoundTimerController", "method": "StartTimer"}]},
    {"type": "WatchGameStateForEndGame", "gameState": "@RFS_State",
     "OnGameOver": [{"target": "Round:EndScreenLoader", "method": "LoadGameover"}]},
    {"type": "AddScene"}, {"type": "UnloadSceneCallback"},
    {"type": "EndScreenLoader", "cannotLose": "@RFS_CannotLose", "gameoverSceneName": "@RFS_GameOverName",
     "victorySceneName": "@RFS_VictoryName", "addScene": "Round:AddScene"},
    {"type": "EventObjectListener", "eventScriptable": "@RFS_CanStart",
     "action": [{"target": "Round:GameManager", "method": "StartLevel", "dynamic": true}]},
    {"type": "EventObjectListener", "eventScriptable": "@RFS_TimerDone",
     "action": [{"target": "Round:GameManager", "method": "OnGameOver"}]},
    {"type": "EventObjectListener", "eventScriptable": "@RFS_Revive",
     "action": [{"target": "Round:GameManager", "method": "Revive"},
                {"target": "Clock:RoundTimerController", "method": "ReviveTimer"},
                {"target": "Round:UnloadSceneCallback", "method": "UnloadScene", "arg": "@RFS_GameOverName"}]}]},
  {"name": "Countdown", "components": [{"type": "StartUpTimer", "HasLevelStarted": "@RFS_Started",
    "OnCanStartLevel": "@RFS_CanStart"}]},
  {"name": "Clock", "components": [{"type": "RoundTimerController", "finalRoundLength": "@RFS_Length",
    "reviveTime": "@RFS_ReviveTime", "OnTimerDone": "@RFS_TimerDone", "timer": "@RFS_Timer",
    "isEndlessMode": "@RFS_Endless", "isUsingTimer": "@RFS_UsingTimer", "WasKilledByTime": "@RFS_KilledByTime",
    "IsTimerActive": "@RFS_Active", "gameState": "@RFS_State"}]}]})";

// This scene holds no reference into the round scene. It reaches the round through the shared
// RFS_Revive event, and retry loads whatever scene RFS_RoundName names.
constexpr const char* kGameOver = R"({"entities": [
  {"name": "EndScreen", "components": [
    {"type": "EndGameController", "loadOnAwake": true, "overallScore": "@RFS_Score"},
    {"type": "ReviveController", "OnRevive": "@RFS_Revive", "hasRevived": "@RFS_HasRevived", "gameState": "@RFS_State"},
    {"type": "LoadScene"},
    {"type": "RetryController", "wasRetry": "@RFS_WasRetry", "numberOfRetries": "@RFS_Retries",
     "OnRetry": [{"target": "EndScreen:LoadScene", "method": "LoadSceneCallback", "arg": "@RFS_RoundName"}]}]}]})";

// Owns an engine with the assets above and a selector that points at RFS_World. The tests load
// RFS_Round themselves, so they can change values first.
class RoundFlowScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets come first because the selector and the scene documents look them up by name.
    ASSERT_EQ(engine.system<AssetDatabase>().loadDocument("roundflow_scenario_assets.json", kAssets), 0);
    // The sandbox is reset before and after each test, so an ad left loaded or showing cannot
    // reach the next one.
    sandboxRewardedAds(engine).reset();
    engine.addModule<TweenModule>();
    // The victory scene is empty because the tests only ask whether it is open.
    scenes.docs = {{"RFS_Round", kRound}, {"RFS_GameOver", kGameOver}, {"RFS_Victory", R"({"entities": []})"}};
    engine.setSceneSource(&scenes);
    // The selector outlives the round scenes, as the menu's selector does.
    Scene& boot = engine.createScene("RFS_Boot");
    Entity* sel = boot.createEntity("Selector");
    auto* s = sel->addComponent<CreatureSelectorHandler>();
    s->creatureHolder = get<CreatureHolder>("RFS_Holder");
    s->selectedCreatureID = get<PlayerPrefIntVariable>("RFS_Selected");
    engine.place(*sel);
    // The tests load the round with LoadMode::Single, which would otherwise take the selector away
    // with the boot scene.
    engine.keepAcrossLoads(*sel);
    // The flags and counters the tests assert on get explicit start values, so a 1 or a 250 found
    // later must come from the round just played.
    for (auto* n : {"RFS_HasRevived", "RFS_WasRetry", "RFS_KilledByTime", "RFS_CannotLose"}) get<BoolVariable>(n)->SetValue(false);
    get<IntVariable>("RFS_Retries")->SetValue(0);
    get<PlayerPrefIntVariable>("RFS_Finished")->SetValue(0);
    get<PlayerPrefIntVariable>("RFS_High")->SetValue(0);
  }
  void TearDown() override { sandboxRewardedAds(engine).reset(); }

  template <class T> T* get(const std::string& name) { return engine.system<AssetDatabase>().get<T>(name); }
  // Steps whole frames of 1/64 s, a length a float holds exactly. The 0.5 rounds to the nearest
  // frame: 4.3 s is 275.2 frames, so 275 are run.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 64 + 0.5f); ++i) engine.runFrame(1.0f / 64);
  }
  bool open(const char* name) const { return engine.sceneByName(name).valid(); }
  GameState state() { return get<GameStateVariable>("RFS_State")->value; }
  float timer() { return get<FloatVariable>("RFS_Timer")->value; }

  Engine engine;
  TextScenes scenes;
};

// One continuous playthrough: each stage starts from the state the stage before it left.
TEST_F(RoundFlowScenario, TimedRoundRunsOutRevivesOnceAndRetries) {
  ASSERT_TRUE(engine.loadSceneNow("RFS_Round", LoadMode::Single));
  // The assets start the state at MainMenu, so Planning shows that loading the round changed it.
  EXPECT_EQ(state(), GameState::Planning);
  // 275 frames are 4.297 s, just past the 4.2 s countdown, so the clock has lost less than 0.1 s
  // and still reads above 19.9.
  seconds(4.3f);  // 3 + 0.4 + 0.8 s of countdown
  EXPECT_TRUE(get<BoolVariable>("RFS_Started")->value);
  EXPECT_TRUE(get<BoolVariable>("RFS_Active")->value) << "the level start started the clock";
  EXPECT_GT(timer(), 19.9f);

  // 1286 frames are about 20.09 s. With the tenth already played this passes the 20 s round and
  // leaves a few frames for the end scene to open.
  seconds(20.1f);
  EXPECT_EQ(state(), GameState::GameOver) << "the clock's run-out ends the round";
  EXPECT_TRUE(get<BoolVariable>("RFS_KilledByTime")->value);
  ASSERT_TRUE(open("RFS_GameOver")) << "the game-over screen is added on top of the round";
  EXPECT_TRUE(open("RFS_Round"));
  EXPECT_EQ(get<PlayerPrefIntVariable>("RFS_Finished")->LatestValue(), 1);
  // The score of 250.7 is cut to a whole number; rounding would have stored 251.
  EXPECT_EQ(get<PlayerPrefIntVariable>("RFS_High")->LatestValue(), 250);

  // Revive with a rewarded ad: the answer arrives later, then the round goes on with 10 s.
  auto* revive = engine.findComponent<ReviveController>();
  ASSERT_NE(revive, nullptr);
  seconds(1);  // the ad loads while the screen opens
  revive->WatchAdToRevive();
  SandboxRewardedAds& ads = sandboxRewardedAds(engine);
  // The loop below dereferences showing(), so the test has to stop here if no ad came up.
  ASSERT_TRUE(ads.showing());
  while (!ads.showing()->rewardEarned()) seconds(0.25f);  // the player watches it to the end
  // Closed only once the reward is earned, since the revive depends on it.
  ads.close();
  seconds(0.1f);
  EXPECT_EQ(state(), GameState::Planning);
  EXPECT_TRUE(get<BoolVariable>("RFS_HasRevived")->value);
  EXPECT_FALSE(open("RFS_GameOver"));
  // The range tells the 10 s revive time from a restart at the full 20 s.
  EXPECT_GT(timer(), 8.5f);
  EXPECT_LE(timer(), 10.0f);

  seconds(10);
  EXPECT_EQ(state(), GameState::GameOver) << "after a revive the clock can run out again";
  ASSERT_TRUE(open("RFS_GameOver"));
  // The first controller went away with its unloaded scene, so the pointer has to be fetched again
  // from the new screen.
  revive = engine.findComponent<ReviveController>();
  ASSERT_NE(revive, nullptr);
  EXPECT_FALSE(revive->offerAvailable()) << "one revive per round";
  // The flag is already false while the offer is still refused, so the refusal cannot be read from
  // the flag at this point.
  EXPECT_FALSE(get<BoolVariable>("RFS_HasRevived")->value) << "cleared for the next round";

  // Retry reloads the round: a fresh round scene, the end screen gone, the countdown running again.
  engine.findComponent<RetryController>()->WantToRetry();
  // Long enough for the reload but far short of the 4.2 s countdown, which is why RFS_Started must
  // still be false below.
  seconds(0.1f);
  EXPECT_TRUE(open("RFS_Round"));
  EXPECT_FALSE(open("RFS_GameOver"));
  EXPECT_EQ(state(), GameState::Planning);
  EXPECT_TRUE(get<BoolVariable>("RFS_WasRetry")->value);
  EXPECT_EQ(get<IntVariable>("RFS_Retries")->value, 1);
  EXPECT_FALSE(get<BoolVariable>("RFS_Started")->value);
  // About 5.1 s since the retry less 4.2 s of countdown leaves at most 0.9 s played, so the clock
  // reads a little over 19.
  seconds(5);
  EXPECT_TRUE(get<BoolVariable>("RFS_Active")->value);
  EXPECT_GT(timer(), 19);
}

// The state becomes GameOver just as in a lost round; only the scene chosen by EndScreenLoader
// differs.
TEST_F(RoundFlowScenario, RoundThatCannotBeLostEndsOnTheVictoryScreen) {
  // SetUp clears this flag, so it is set here, before the round loads.
  get<BoolVariable>("RFS_CannotLose")->SetValue(true);
  ASSERT_TRUE(engine.loadSceneNow("RFS_Round", LoadMode::Single));
  // 24.5 s cover 4.2 s of countdown and the 20 s round, with 0.3 s left for the end scene to open.
  seconds(4.3f + 20.2f);
  EXPECT_EQ(state(), GameState::GameOver);
  EXPECT_TRUE(open("RFS_Victory"));
  EXPECT_FALSE(open("RFS_GameOver"));
}

}  // namespace
}  // namespace dl::test
