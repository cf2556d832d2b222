// The round state machine: start of a round, the end-of-round rules, guarded writes, the watcher and
// the ready lights, wired as a round scene would wire them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/Objects/RoundFlow/GameManager.h"
#include "game/Objects/RoundFlow/GameStateController.h"
#include "game/Objects/RoundFlow/ReadyStateController.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

using Log = std::vector<std::string>;

// Builds one round object holding the manager, the end-of-round watcher and a channel listener.
// Every bound list writes its own word into the probe log, so a test checks both which lists fired
// and in what order.
class RoundFlow : public ::testing::Test {
 protected:
  void SetUp() override { probeLog().clear(); }
  // The provider is static and outlives the test. EndOfRoundRules installs a lambda that refers to
  // a local variable, so it has to be removed before another test can call it.
  void TearDown() override { GameManager::winStateProvider = nullptr; }

  // Results go into members because gtest's ASSERT macros only work in functions returning void.
  void build(bool endless, bool victory) {
    // The same prefixed names are applied to the assets here and to the scene below, so "@$State"
    // there finds the "$State" loaded here. The state starts as MainMenu so that a write of
    // Planning during creation can be seen.
    names = prefixed(std::string(R"([
      {"type": "GameStateVariable", "name": "$State", "value": "MainMenu"},
      {"type": "BoolVariable", "name": "$Endless", "value": )") + (endless ? "true" : "false") + R"(},
      {"type": "BoolVariable", "name": "$Victory", "value": )" + (victory ? "true" : "false") + R"(},
      {"type": "FloatVariable", "name": "$Score", "value": 120},
      {"type": "EventObjectScriptable", "name": "$CanStart"}])");
    engine.system<AssetDatabase>().clear();  // each case its own values (the last case's entities are gone)
    loadAssets(engine, names.text);
    // Looked up anew on each build, because the assets were just cleared and loaded again. A
    // pointer from an earlier build must not be used.
    state = engine.system<AssetDatabase>().get<GameStateVariable>(names.name("State"));
    auto errors = buildScene(engine, scene, names.apply(R"({"entities": [
      {"name": "Log", "components": [{"type": "ValuesTestProbe", "label": "log"}]},
      {"name": "Round", "components": [
        {"type": "GameManager", "gameState": "@$State", "isEndlessMode": "@$Endless",
         "hasVictoryConditions": "@$Victory", "currentScore": "@$Score",
         "OnAwake":         [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "Awake"}],
         "OnStoryDone":     [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "Story"}],
         "OnLevelStart":    [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "LevelStart"}],
         "LevelDone":       [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "LevelDone"}],
         "OnGameOverEvent": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "GameOverEvent"}]},
        {"type": "WatchGameStateForEndGame", "gameState": "@$State",
         "OnGameOver": [{"target": "Log:ValuesTestProbe", "method": "NoteText", "arg": "Watch"}]},
        {"type": "EventObjectListener", "eventScriptable": "@$CanStart",
         "action": [{"target": "Round:GameManager", "method": "StartLevel", "dynamic": true}]}]}]})"));
    ASSERT_TRUE(errors.empty()) << errors.front();
    gm = scene.find("Round")->getComponent<GameManager>();
  }
  // Empties the log as it reads it, so each expectation covers only what happened since the last
  // call.
  Log takeLog() { auto l = probeLog(); probeLog().clear(); return l; }

  Engine engine;
  // Must stay below engine: members are initialised in declaration order, and this one calls into
  // the engine.
  Scene& scene = engine.createScene("Round");
  Prefixed names;
  GameStateVariable* state = nullptr;
  GameManager* gm = nullptr;
};

// The asset was loaded as MainMenu, so Planning can only come from creating the scene. The log
// holds nothing but Awake, which also shows that the watcher ignores a change to Planning.
TEST_F(RoundFlow, CreationFiresOnAwakeThenWritesTheStartingState) {
  build(false, false);
  EXPECT_EQ(state->value, GameState::Planning);
  EXPECT_EQ(takeLog(), (Log{"log:Awake"}));
}

TEST_F(RoundFlow, EndOfRoundRules) {
  struct Case {
    const char* what;
    bool endless, victory, wins;
    std::vector<std::string> ops;
    Log heard;
  };
  // The watcher notes "Watch" as soon as the state becomes GameOver, so its place in the log marks
  // the moment of that write. A lost round fires OnGameOverEvent before the write, and a finished
  // round fires LevelDone after it. Repeating OnGameOver or OnFinishedLevel adds nothing, while
  // ForceVictory runs in full each time.
  std::vector<Case> cases = {
      {"lost round, OnGameOver twice", false, false, true, {"OnGameOver", "OnGameOver"},
       {"log:GameOverEvent", "log:Watch"}},
      {"endless: every game over is a finished round", true, false, true, {"OnGameOver"},
       {"log:Watch", "log:LevelDone"}},
      {"ForceVictory twice writes and fires twice", false, false, true,
       {"ForceVictory", "ForceVictory"},
       {"log:Watch", "log:LevelDone", "log:Watch", "log:LevelDone"}},
      {"won level, finished twice", false, false, true, {"OnFinishedLevel", "OnFinishedLevel"},
       {"log:Watch", "log:LevelDone"}},
      {"level not won", false, false, false, {"OnFinishedLevel"}, {"log:GameOverEvent", "log:Watch"}},
      {"victory conditions hand over to game over", false, true, true, {"OnFinishedLevel"},
       {"log:GameOverEvent", "log:Watch"}},
      {"endless and victory conditions end as lost, once", true, true, true, {"OnGameOver"},
       {"log:GameOverEvent", "log:Watch"}},
      {"endless, creature refuses the win", true, false, false, {"OnGameOver"},
       {"log:GameOverEvent", "log:Watch"}},
      {"OnDie fires no list of its own", false, false, true, {"OnDie"}, {"log:Watch"}},
      {"revive after game over", false, false, true, {"OnGameOver", "Revive"},
       {"log:GameOverEvent", "log:Watch"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    probeLog().clear();
    build(c.endless, c.victory);
    // Minus one means the provider was not asked. The score check below is skipped then, since not
    // every rule has to ask for the win state.
    float scoreAsked = -1;
    bool wins = c.wins;
    // Stands in for the selected creature's verdict. It keeps a reference to this pass's
    // scoreAsked, and the next pass replaces it with its own.
    GameManager::winStateProvider = [&scoreAsked, wins](float s, float) { scoreAsked = s; return wins; };
    // Drops the Awake note left by build, so the log compared below holds only what the operations
    // caused.
    takeLog();
    // Through the registry, as a bound list in the scene would call them.
    for (auto& op : c.ops) {
      // Fails when an operation is not registered under its name, which a direct C++ call would
      // not reveal.
      const MethodInfo* m = TypeRegistry::instance().findMethod(*TypeRegistry::instance().typeOf(*gm), op);
      ASSERT_NE(m, nullptr) << op;
      m->invoke(*gm, BoundArg{});
    }
    EXPECT_EQ(takeLog(), c.heard);
    bool revived = c.ops.back() == "Revive";
    // Even a won round ends in GameOver; what tells it apart is the list that fired. Only the case
    // ending in Revive goes back to Planning, and it adds nothing to the log.
    EXPECT_EQ(state->value, revived ? GameState::Planning : GameState::GameOver);
    if (scoreAsked >= 0) {
      EXPECT_FLOAT_EQ(scoreAsked, 120);
    }
    // Both objects go, and a frame runs to complete their destruction, before the next build.
    // Otherwise find("Round") could return the last case's object, and its watcher would still be
    // attached when the assets are cleared.
    scene.find("Round")->destroy();
    scene.find("Log")->destroy();
    engine.runFrame(1 / 60.f);
  }
}

// No provider is installed here. With nobody to ask, OnFinishedLevel takes the winning path: the
// state is written first, then LevelDone fires.
TEST_F(RoundFlow, NoSelectedCreatureMeansTheLevelIsWon) {
  build(false, false);
  takeLog();
  gm->OnFinishedLevel();
  EXPECT_EQ(takeLog(), (Log{"log:Watch", "log:LevelDone"}));
}

// The channel reaches StartLevel through the listener on the same object. An int, a string, a
// record and a null call each give exactly one LevelStart, so the payload's type and content play
// no part.
TEST_F(RoundFlow, StartLevelHearsAnyPayloadOnce) {
  build(false, false);
  auto* canStart = engine.system<AssetDatabase>().get<EventObjectScriptable>(names.name("CanStart"));
  takeLog();
  canStart->Call(std::any(5));
  canStart->Call(std::any(std::string("Done")));
  canStart->Call(std::any(IsMasterStruct{true, true}));
  canStart->CallEventNull();
  EXPECT_EQ(takeLog(), (Log(4, "log:LevelStart")));
}

// Unlike StartLevel, which answers each call, StoryDone stays silent the second time.
TEST_F(RoundFlow, StoryDoneFiresOnlyOnce) {
  build(false, false);
  takeLog();
  gm->StoryDone();
  gm->StoryDone();
  EXPECT_EQ(takeLog(), (Log{"log:Story"}));
}

TEST_F(RoundFlow, WatcherLeavesTheStateWhenDestroyed) {
  build(false, false);
  size_t before = state->OnValueChangedCallbacks.size();
  scene.find("Round")->getComponent<WatchGameStateForEndGame>()->destroy();
  // The component is destroyed during the frame, so the callback count is compared only
  // afterwards.
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(state->OnValueChangedCallbacks.size(), before - 1);
  takeLog();
  // OnDie writes GameOver and fires no list of its own, so an empty log proves that the watcher no
  // longer hears the state.
  gm->OnDie();
  EXPECT_TRUE(takeLog().empty());
}

// A registered player blocks only the two moves between Planning and Moving. Leaving Pause for
// Moving, or GameOver for Planning, works with a player present, as the last two rows show.
TEST(GameStateControllerGuards, RegisteredPlayersHoldTheStateBack) {
  struct Case { bool player; GameState from; bool toMoving; GameState want; };
  std::vector<Case> cases = {
      {true, GameState::Planning, true, GameState::Planning},
      {false, GameState::Planning, true, GameState::Moving},
      {true, GameState::Moving, false, GameState::Moving},
      {false, GameState::Moving, false, GameState::Planning},
      {true, GameState::Pause, true, GameState::Moving},
      {true, GameState::GameOver, false, GameState::Planning},
  };
  for (auto& c : cases) {
    Engine engine;
    Scene& scene = engine.createScene("Guards");
    GameStateVariable gs;
    Entity* e = scene.createEntity("Round");
    auto* ctl = e->addComponent<GameStateController>();
    // Has to be set before place, because creation writes Planning through this pointer.
    ctl->gameState = &gs;
    engine.place(*e);
    EXPECT_EQ(gs.value, GameState::Planning);  // written when created
    Entity* runner = scene.createEntity("Runner");
    auto* player = runner->addComponent<ValuesTestProbe>();
    engine.place(*runner);
    if (c.player) ctl->AddPlayer(player);
    // Set after creation, which would otherwise overwrite the case's starting state with Planning.
    gs.value = c.from;
    if (c.toMoving) ctl->ChangeGameStateToMoving();
    else ctl->ChangeGameStateToPlanning();
    EXPECT_EQ(gs.value, c.want) << int(c.from) << (c.toMoving ? " to Moving" : " to Planning");

    // A player that is gone no longer holds the round back.
    runner->destroy();
    engine.runFrame(1 / 60.f);
    // Repeats the move that the first case refuses. It must now succeed in every case, including
    // those where the destroyed runner had been registered.
    gs.value = GameState::Planning;
    ctl->ChangeGameStateToMoving();
    EXPECT_EQ(gs.value, GameState::Moving);
  }
}

TEST(SetGameStateOnCreate, MenuScenesWriteMainMenu) {
  Engine engine;
  Scene& scene = engine.createScene("Menu");
  GameStateVariable gs;
  gs.value = GameState::GameOver;
  int writes = 0;
  // Counts notifications, so a second write during creation would show even though the final value
  // would be the same.
  auto sub = gs.OnValueChangedCallbacks.add([&] { ++writes; });
  Entity* e = scene.createEntity("Menu");
  auto* set = e->addComponent<SetGameState>();
  set->assignedGameState = GameState::MainMenu;
  // Both fields are filled in before place, since that is when the component writes the state.
  set->gameState = &gs;
  engine.place(*e);
  EXPECT_EQ(gs.value, GameState::MainMenu);
  EXPECT_EQ(writes, 1);
}

// Payloads travel from the channel through the listener into UpdateState, as in a round scene.
TEST(ReadyLights, FollowIsMasterPayloadsFromAChannel) {
  Engine engine;
  auto names = prefixed(R"([
    {"type": "BoolVariable", "name": "$Master"},
    {"type": "BoolVariable", "name": "$Client"},
    {"type": "EventObjectScriptable", "name": "$DonePlanning"}])");
  loadAssets(engine, names.text);
  Scene& scene = engine.createScene("Lights");
  std::vector<std::pair<std::string, Color>> painted;
  // Records each paint instead of colouring an image, so plain probe components can serve as the
  // lights. The hook is static and refers to the local vector.
  ReadyStateController::applyColor = [&](Component& img, Color c) { painted.push_back({img.entityName(), c}); };
  auto errors = buildScene(engine, scene, names.apply(R"({"entities": [
    {"name": "MasterLight", "components": [{"type": "ValuesTestProbe"}]},
    {"name": "ClientLight", "components": [{"type": "ValuesTestProbe"}]},
    {"name": "Lights", "components": [
      {"type": "ReadyStateController", "playerMasterReady": "MasterLight", "playerClientReady": "ClientLight",
       "isMasterReady": "@$Master", "isClientReady": "@$Client"},
      {"type": "EventObjectListener", "eventScriptable": "@$DonePlanning",
       "action": [{"target": "Lights:ReadyStateController", "method": "UpdateState", "dynamic": true}]}]}]})"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* lights = scene.find("Lights")->getComponent<ReadyStateController>();
  auto* channel = engine.system<AssetDatabase>().get<EventObjectScriptable>(names.name("DonePlanning"));
  const Color red = Color::rgb(0xff0000), green = Color::rgb(0x00ff00);
  ASSERT_EQ(painted.size(), 2u);  // set when created
  EXPECT_EQ(painted[0], (std::pair<std::string, Color>{"MasterLight", red}));

  // The record's first flag picks the light and the second says whether that player is ready.
  // {true, false} turns the master red again and leaves the client green from the step before, so
  // the steps depend on their order.
  struct Step { std::any payload; Color master, client; };
  std::vector<Step> steps = {
      {IsMasterStruct{true, true}, green, red},
      {IsMasterStruct{false, true}, green, green},
      {IsMasterStruct{true, false}, red, green},
      {std::any(true), red, green},  // not a record: ignored
      {std::any{}, red, green},
  };
  for (auto& s : steps) {
    channel->Call(s.payload);
    EXPECT_EQ(lights->masterColor(), s.master);
    EXPECT_EQ(lights->clientColor(), s.client);
  }
  // Each record repaints both lights, not just the one it changes: 2 paints at creation plus 2 for
  // each of 3 records gives 8.
  EXPECT_EQ(painted.size(), 2u + 2u * 3u);  // only the three records repainted
  EXPECT_EQ(painted.back(), (std::pair<std::string, Color>{"ClientLight", green}));
  // Must be cleared before painted goes out of scope, because the static hook still refers to it.
  ReadyStateController::applyColor = nullptr;
}

}  // namespace
}  // namespace dl::test
