// Two games in one process: each engine opens the real round from the content with its own assets,
// scenes, clocks, random numbers and log, their frames interleave, and neither sees the other.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Player/Collision/FlashScreenHandler.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

constexpr float kFrame = 1.0f / 60;

// One game: an engine booted from the content as the app boots it (without window or sound).
struct OneGame {
  Engine engine;
  MemoryPrefs prefs;
  ManualClock clock;

  OneGame(uint64_t seed, TimePoint now) : clock(now) {
    const auto content = contentDir();
    std::ifstream in(content / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto project = nlohmann::json::parse(ss.str());
    const auto layers = project.value("layers", std::vector<std::string>{});
    engine.system<WallClock>().use(&clock);
    engine.system<Random>().seed(seed);
    setPrefs(engine, &prefs);
    localization(engine).loadFolder(content / "localization");
    auto& loader = engine.system<SceneLoader>();
    loader.setContentRoot(content);
    loader.setLayerNames(layers);
    engine.system<AssetDatabase>().loadFolder(content / "assets", content);
    engine.setSceneSource(&loader);
    engine.setBuildList(project.value("buildScenes", std::vector<std::string>{}));
    engine.addModule<InputModule>().setWindowSize(540, 960);
    engine.addModule<PhysicsModule>().setLayerNames(layers);
    engine.addModule<TweenModule>();
    engine.makeCurrent();
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
  }
  template <class T> T* asset(const char* name) { return engine.system<AssetDatabase>().get<T>(name); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  // Where every enemy of the round stands: a fingerprint of the play so far.
  std::vector<Vec3> enemies() {
    std::vector<Vec3> out;
    for (Entity* e : engine.findAllWithTag("Enemy")) out.push_back(e->position());
    return out;
  }
};

TimePoint at(int year) { return fromDateTime({year, 6, 1, 12, 0, 0}); }

TEST(TwoGames, RunSideBySideWithoutSeeingEachOther) {
  OneGame a(7, at(2024)), b(11, at(2031));

  // The same asset names are two assets with their own values.
  auto* staminaA = a.asset<FloatVariable>("RemainingStamina");
  auto* staminaB = b.asset<FloatVariable>("RemainingStamina");
  ASSERT_TRUE(staminaA && staminaB);
  EXPECT_NE(staminaA, staminaB);
  staminaA->SetValue(1.5f);
  staminaB->SetValue(4);
  EXPECT_FLOAT_EQ(staminaA->value, 1.5f);

  // The round scene open in both: entities of its own engine, and of no other.
  ASSERT_TRUE(a.engine.loadSceneNow("Round"));
  ASSERT_TRUE(b.engine.loadSceneNow("Round"));
  Entity* playerA = a.engine.findWithTag("Player");
  Entity* playerB = b.engine.findWithTag("Player");
  ASSERT_TRUE(playerA && playerB);
  EXPECT_NE(playerA, playerB);
  EXPECT_EQ(&playerA->engineRef(), &a.engine);
  EXPECT_EQ(&playerB->engineRef(), &b.engine);
  EXPECT_EQ(a.engine.sceneCount(), 1);
  EXPECT_EQ(b.engine.sceneCount(), 1);
  // The round's one-per-game pieces are one per engine: b's screen flash does not give way to a's.
  for (Engine* e : {&a.engine, &b.engine}) EXPECT_NE(e->findComponent<FlashScreenHandler>(), nullptr);

  // Interleaved frames; b runs at half speed, so its scaled clock falls behind a's.
  b.engine.setTimeScale(0.5f);
  int warnB = 0;
  for (int i = 0; i < 300; ++i) {
    a.frames(1);
    EXPECT_EQ(clock().nowUtc(), a.clock.nowUtc()) << "the wall clock of the game that just ran";
    b.frames(1);
    if (i == 150) {
      log::setQuiet(true);
      log::warn("a warning of game b");
      log::setQuiet(false);
      ++warnB;
    }
  }
  EXPECT_NEAR(a.engine.time().time, 5.0, 1e-3);
  EXPECT_NEAR(b.engine.time().time, 2.5, 1e-3);
  EXPECT_EQ(b.engine.logTally().warnings - a.engine.logTally().warnings, warnB);
  EXPECT_TRUE(a.asset<BoolVariable>("HasLevelStarted")->value) << "a's countdown ran out";
  EXPECT_NE(&a.engine.system<UiSystem>(), &b.engine.system<UiSystem>());

  // b's frames left a's round as it would have been alone: the same seed plays the same round.
  OneGame alone(7, at(2024));
  alone.asset<FloatVariable>("RemainingStamina")->SetValue(1.5f);
  ASSERT_TRUE(alone.engine.loadSceneNow("Round"));
  alone.frames(300);
  ASSERT_FALSE(alone.enemies().empty()) << "the round put enemies in the arena";
  EXPECT_EQ(a.enemies(), alone.enemies());
}

}  // namespace
}  // namespace dl::test
