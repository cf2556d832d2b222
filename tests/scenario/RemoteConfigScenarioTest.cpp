// The real start-up scene against the real configuration server on loopback: the game fetches the
// development environment, an enemy placed from its template runs on the fetched "DutsoSettings", and
// a value changed on the server reaches the running game at the next fetch. With the server slow or
// gone, start-up finishes on the offline copy.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Configuration/Loading/InitializationControllers.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/RemoteConfigHandler.h"
#include "game/Objects/Enemies/Movement/SingleDirectionEnemyMovementController.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"
#include "engine/tween/TweenModule.h"
#include "tests/ConfigServerProcess.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

const char* kDev = "6f1c2a9e-3b7d-4e52-9a1f-0c8d2e4b7a31";

class RemoteConfigScenario : public ::testing::Test {
 protected:
  static fs::path content() { return contentDir(); }
  void SetUp() override {
    std::ifstream in(content() / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    project_ = nlohmann::json::parse(ss.str());
    data_ = fs::temp_directory_path() / ("dashline-rc-scenario-" + std::to_string(::getpid()));
    fs::create_directories(data_);
  }
  void TearDown() override {
    engine_.reset();
    fs::remove_all(data_);
  }
  void boot(const std::string& url, double timeout = 2) {
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    e.system<SceneLoader>().setContentRoot(content());
    e.system<SceneLoader>().setLayerNames(project_.value("layers", std::vector<std::string>{}));
    e.system<AssetDatabase>().loadFolder(content() / "assets", content());
    textResources(e).setRoot(content() / "text");
    e.system<WallClock>().use(&clock_);
    ServiceSettings s = ServiceSettings::load(textResources(e), data_);
    s.remoteConfig.baseUrl = url;
    s.remoteConfig.timeoutSeconds = timeout;
    engine_->addModule<ServicesModule>(s);
    engine_->addModule<TweenModule>();  // the fade-over scene's cover slides by tweens
    engine_->setSceneSource(&e.system<SceneLoader>());
    preferences(e).setInt("hasPlayedOnce", 1);  // a returning player: the start-up leads to the menu
    preferences(e).setInt("hasSeenMenuTutorial", 1);
    ASSERT_TRUE(engine_->loadSceneNow("Startup"));
  }
  // Frames of 1/60 s with real time passing (answers come from another process); false on time-out.
  template <class F> bool runUntil(F done, double realSeconds = 8) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine_->runFrame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  AsyncInitializationController* chain() { return engine_->findComponent<AsyncInitializationController>(true); }
  DutsoSettingsSO* dutso() { return Engine::current().system<AssetDatabase>().get<DutsoSettingsSO>("DutsoSettings"); }

  ManualClock clock_;
  fs::path data_;
  nlohmann::json project_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(RemoteConfigScenario, AnEnemyFollowsTheFetchedTuningAndALaterChangeOnTheServer) {
  ConfigServerProcess server;
  ASSERT_TRUE(server.running());
  nlohmann::json env = {{"EnviromentName", "Development"},
                        {"DutsoSettings", {{"speed", 6}, {"rotation_speed", 1.2}}},
                        {"ScoreAmounts", {{"score1", 15}, {"score2", 30}, {"score3", 45}, {"score4", 75}}}};
  server.writeEnvironment(kDev, env);
  boot(server.url());
  ASSERT_TRUE(runUntil([&] { return chain() && chain()->isDone(); }));
  // On to the menu: the configuration entity and its readers stay, the start-up scene goes.
  ASSERT_TRUE(runUntil([&] { return engine_->scene("MainMenu") && !engine_->scene("Startup"); }));
  auto* remote = RemoteConfigHandler::instanceIn(*engine_);
  ASSERT_TRUE(remote);
  ASSERT_TRUE(runUntil([&] { return !remote->isFetching; }));  // the menu's beta-tester switch fetches too
  EXPECT_EQ(remote->enviroment, "Development");
  EXPECT_EQ(remote->response.origin, ConfigOrigin::Remote);
  EXPECT_FLOAT_EQ(dutso()->speed, 6);
  EXPECT_FLOAT_EQ(Engine::current().system<AssetDatabase>().get<FloatVariable>("DotsuScore")->value, 15);

  Entity* enemy = instantiate("DotsuEnemy", {0, 0, 0}, 0, nullptr, engine_->scene("MainMenu"));
  ASSERT_TRUE(enemy);
  auto* mover = enemy->getComponent<SingleDirectionEnemyMovementController>();
  ASSERT_TRUE(mover && mover->dutsoSettings);
  EXPECT_FLOAT_EQ(mover->dutsoSettings->speed, 6);

  // The server's value changes; five minutes on, the next fetch brings it to the enemy already placed.
  env["DutsoSettings"]["speed"] = 8.5;
  server.writeEnvironment(kDev, env);
  clock_.advance(std::chrono::minutes(5));
  Handle<SingleDirectionEnemyMovementController> alive(mover);
  ASSERT_TRUE(runUntil([&] { return dutso()->speed == 8.5f; }));
  ASSERT_TRUE(alive.get());
  EXPECT_FLOAT_EQ(alive->dutsoSettings->speed, 8.5f);
  EXPECT_FALSE(remote->isFetching);
}

TEST_F(RemoteConfigScenario, StartUpFinishesOnTheOfflineCopyWhenTheServerIsSlowOrGone) {
  struct Case {
    const char* what;
    std::vector<std::string> flags;
    bool stopServer;
  };
  // The loaders left after the fetch take a frame or two each (7 frames today); a second of game time
  // is far below what any wait on the server would cost at a frame per millisecond.
  const int kFramesAfterTheFetch = 60;
  const Case cases[] = {{"slow", {"--delay-ms", "3000"}, false}, {"gone", {}, true}, {"damaged", {"--damage"}, false}};
  for (const Case& c : cases) {
    log::setQuiet(true);
    std::string url;
    auto server = std::make_unique<ConfigServerProcess>(c.flags);
    ASSERT_TRUE(server->running()) << c.what;
    server->writeEnvironment(kDev, {{"EnviromentName", "Development"}, {"DutsoSettings", {{"speed", 6}}}});
    url = server->url();
    if (c.stopServer) server.reset();
    boot(url, 0.5);
    RemoteConfigService& service = engine_->module<ServicesModule>()->remoteConfig();
    // The fetch gives up at its time-out: the slow server's answer (the fetched tuning) would come later.
    ASSERT_TRUE(runUntil([&] { return service.fetchesCompleted() > 0; })) << c.what;
    EXPECT_EQ(service.requestStatus(), ConfigRequestStatus::Failed) << c.what;
    // Then start-up goes on at once, in frames of game time: nothing else waits for the server.
    int frames = 0;
    ASSERT_TRUE(runUntil([&] { return chain()->isDone() || ++frames > 10 * kFramesAfterTheFetch; })) << c.what;
    EXPECT_TRUE(chain()->isDone()) << c.what;
    EXPECT_LE(frames, kFramesAfterTheFetch) << c.what;
    auto* facade = GameConfigHandler::instanceIn(*engine_);
    ASSERT_TRUE(facade);
    EXPECT_FALSE(RemoteConfigHandler::instanceIn(*engine_)->IsWorking()) << c.what;
    EXPECT_FLOAT_EQ(dutso()->speed, 3) << c.what;  // the offline copy's tuning
    engine_.reset();
    log::setQuiet(false);
  }
}

}  // namespace
}  // namespace dl::test
