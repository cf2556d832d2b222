#pragma once
// The real round scene from content/, headless: the engine with the app's modules (input, physics,
// tweens; no window), the whole asset folder, the localization tables, an in-memory saved game and a
// scripted finger in window pixels of the 540 x 960 window (50 pixels per world unit, the screen
// centre on the world origin).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/UiScreen.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Player/Collision/BasicPlayerCollision.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"
#include "engine/services/AdsService.h"
#include "game/Objects/Units/DeathController.h"
#include "tests/SourceTree.h"

namespace dl::test {

class RoundScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;  // one frame = one physics step
  static constexpr float kCountdown = 4.2f;

  static std::filesystem::path content() { return dl::test::contentDir(); }

  static void SetUpTestSuite() {
    std::ifstream in(content() / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto project = nlohmann::json::parse(ss.str());
    layers() = project.value("layers", std::vector<std::string>{});
    buildList() = project.value("buildScenes", std::vector<std::string>{});
  }
  static std::vector<std::string>& layers() {
    static std::vector<std::string> v;
    return v;
  }
  static std::vector<std::string>& buildList() {
    static std::vector<std::string> v;
    return v;
  }

  // Saved values that the round reads when it opens (stats, the selected world) go in before Open().
  // Each test is a game of its own: its engine reads the real content.
  void SetUp() override {
    setPrefs(engine, &prefs);
    // A returning player: the tutorial finished (a start-up leads to the menu, whose welcome is seen),
    // every pick-up kind met and the booster lesson had, so no tutorial holds these games.
    prefs.setInt("hasPlayedOnce", 1);
    prefs.setInt("hasSeenMenuTutorial", 1);
    for (const char* kind : {"PickUpSpeedUp", "PickUpInvincible", "PickUpOneUp", "PickUpTimeUp", "PickUpBits"})
      prefs.setInt(std::string("firstMet.") + kind, 1);
    prefs.setInt("hasSeenBoosterTutorial", 1);
    engine.system<SceneLoader>().setContentRoot(content());
    engine.system<SceneLoader>().setLayerNames(layers());
    engine.system<AssetDatabase>().loadFolder(content() / "assets", content());
    localization.loadFolder(content() / "localization");
    sandboxRewardedAds(engine).reset();
    engine.setSceneSource(&engine.system<SceneLoader>());
    engine.setBuildList(buildList());
    physics.setLayerNames(layers());
    input.setWindowSize(540, 960);
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
    engine.setTimeScale(1);
  }
  void TearDown() override {
    setPrefs(engine, nullptr);
    sandboxRewardedAds(engine).reset();
  }

  // Opens the round and plays the start-up countdown; the player may act afterwards.
  void Open() {
    ASSERT_TRUE(engine.loadSceneNow("Round", LoadMode::Single));
    player = engine.findWithTag("Player");
    ASSERT_NE(player, nullptr);
    planner = player->getComponent<PlayerLineDragPathing>();
    runner = player->getComponent<PlayerStepProgrammerController>();
    collision = player->getComponent<BasicPlayerCollision>();
    death = player->getComponent<DeathController>();
    ASSERT_TRUE(planner && runner && collision && death);
    seconds(kCountdown + 0.1f);
    ASSERT_TRUE(get<BoolVariable>("HasLevelStarted")->value);
  }

  template <class T> T* get(const char* name) {
    T* a = engine.system<AssetDatabase>().get<T>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  GameState state() { return get<GameStateVariable>("GameState")->value; }
  float stamina() { return get<FloatVariable>("RemainingStamina")->value; }
  int lives() { return get<IntVariable>("PlayerLives")->value; }
  // An entity of the round scene by its path from the root ("Canvas/HUD/Undo").
  Entity* find(const std::string& path) {
    Scene* round = engine.scene("Round");
    if (!round) return nullptr;
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Entity* root : round->roots())
      if (root->name() == rootName) return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kDt);
  }
  void seconds(float s) { frames(int(s / kDt + 0.5f)); }

  static Vec2 screenOf(Vec2 world) { return {270 + world.x * 50, 480 - world.y * 50}; }
  // Press at `from` (window pixels), move by `delta` world units on the next frame, hold, release
  // after `holdSeconds` in all.
  void drag(Vec2 from, Vec2 delta, float holdSeconds = 0.5f) {
    input.scripted().press(from);
    frames(1);
    input.scripted().moveTo({from.x + delta.x * 50, from.y - delta.y * 50});
    frames(1);
    const int held = int(holdSeconds / kDt + 0.5f) - 1;
    frames(held > 0 ? held : 0);
    input.scripted().release();
    frames(1);
  }
  void click(const char* path) {
    input.scripted().click(path);
    frames(1);
  }
  // The rewarded ad on screen: waits for it, watches it to its end (or not) and closes it with the
  // screen's close button, as a player does. False when no ad came on screen.
  bool watchAd(bool toTheEnd = true) {
    SandboxRewardedAds& ads = sandboxRewardedAds(engine);
    for (int i = 0; i < 600 && !ads.showing(); ++i) frames(1);
    if (!ads.showing()) return false;
    frames(2);  // the screen shows it
    if (toTheEnd)
      for (int i = 0; i < 3600 && !ads.showing()->rewardEarned(); ++i) frames(1);
    click("Canvas/AdScreen/View/Close");
    return !ads.showing();
  }
  // Frames until the round is back in Planning (at most `limit`); returns how many ran.
  int runUntilPlanning(int limit = 1000) {
    int n = 0;
    while (state() != GameState::Planning && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }

  MemoryPrefs prefs;
  Engine engine;
  Localization& localization = dl::localization(engine);
  InputModule& input = engine.addModule<InputModule>();
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  TweenModule& tweenStage = engine.addModule<TweenModule>();

  Entity* player = nullptr;
  PlayerLineDragPathing* planner = nullptr;
  PlayerStepProgrammerController* runner = nullptr;
  BasicPlayerCollision* collision = nullptr;
  DeathController* death = nullptr;
};

inline void expectAt(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace dl::test
