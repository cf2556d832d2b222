// Local notifications across two starts of the real game on one data folder: the start-up chain asks
// for permission and schedules the come-back reminder; the game is closed; a day later a second engine
// starts on the same folder, the reminder has come due, the main menu shows it as a banner (once), and
// it counts as the notification that opened the game. A crash left by the first run is read and logged
// by the second start, then removed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/PushService.h"
#include "engine/services/ServicesModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiScreen.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Services/NotificationBanners.h"
#include "game/Objects/Services/Notifications.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("dashline-restart-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// One start of the game: an engine booted from the content as the app boots it, its services on
// `dataDir`, the saved game in `prefs` (kept between starts by the caller), the wall clock `clock`.
struct Start {
  Engine engine;
  ServicesModule* services = nullptr;

  Start(const fs::path& dataDir, PrefsAccess& prefs, Clock& clock) {
    const auto content = contentDir();
    std::ifstream in(content / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto project = nlohmann::json::parse(ss.str());
    const auto layers = project.value("layers", std::vector<std::string>{});
    engine.system<WallClock>().use(&clock);
    engine.system<Random>().seed(5);
    setPrefs(engine, &prefs);
    localization(engine).loadFolder(content / "localization");
    textResources(engine).setRoot(content / "text");
    auto& loader = engine.system<SceneLoader>();
    loader.setContentRoot(content);
    loader.setLayerNames(layers);
    ServiceSettings settings;
    settings.dataDir = dataDir;
    services = &engine.addModule<ServicesModule>(settings);
    engine.system<AssetDatabase>().loadFolder(content / "assets", content);
    engine.setSceneSource(&loader);
    engine.setBuildList(project.value("buildScenes", std::vector<std::string>{}));
    engine.addModule<InputModule>().setWindowSize(540, 960);
    engine.addModule<PhysicsModule>().setLayerNames(layers);
    engine.addModule<TweenModule>();
    engine.makeCurrent();
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
    engine.system<AssetDatabase>().get<PlayerPrefIntVariable>("HasPlayedOnce")->SetValue(1);  // no tutorial
  }
  ~Start() { setPrefs(engine, nullptr); }
  // Runs the start-up scene until the main menu is open (at most a minute of frames).
  bool toTheMenu() {
    if (!engine.loadSceneNow("Startup")) return false;
    for (int i = 0; i < 3600 && !engine.sceneByName("MainMenu").valid(); ++i) engine.runFrame(1.0f / 60);
    return engine.sceneByName("MainMenu").valid();
  }
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) engine.runFrame(1.0f / 60);
  }
};

TEST(Restart, AReminderScheduledAtOneStartIsABannerAtTheNextStartOnceDue) {
  TempDir dir;
  MemoryPrefs prefs;
  ManualClock clock(fromDateTime({2025, 9, 1, 18, 0, 0}));
  {
    Start first(dir.path, prefs, clock);
    ASSERT_TRUE(first.toTheMenu());
    first.seconds(1);
    auto pending = first.services->notifications().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].key, NotificationIDs::DAILY_REMINDER_ID);
    EXPECT_EQ(pending[0].fireAtUnix, unixSeconds(clock.nowUtc()) + 24 * 3600);
    auto* banners = first.engine.findComponent<NotificationBannerController>();
    ASSERT_NE(banners, nullptr) << "the menu has its banners";
    EXPECT_EQ(banners->shownCount(), 0) << "nothing came due yet";
  }
  clock.advance(25h);  // the game stays closed for a day
  {
    Start next(dir.path, prefs, clock);
    ASSERT_TRUE(next.toTheMenu());
    next.seconds(0.5f);
    auto* banners = next.engine.findComponent<NotificationBannerController>();
    ASSERT_NE(banners, nullptr);
    EXPECT_TRUE(banners->isShowing());
    EXPECT_EQ(banners->shownTitle(), localization(next.engine).text("NOTIFICATION_DAILY_COME_BACK_TITLE"));
    EXPECT_TRUE(next.services->notifications().delivered().empty()) << "shown once: acknowledged";
    ASSERT_TRUE(next.services->notifications().lastOpened());
    EXPECT_EQ(next.services->analytics().sentByDesignId().count("GENERAL:CLICKED_NOTIFICATION"), 1u);
    // A new come-back reminder lies a day after this start.
    auto pending = next.services->notifications().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].fireAtUnix, unixSeconds(clock.nowUtc()) + 24 * 3600);
  }
  {
    Start third(dir.path, prefs, clock);
    ASSERT_TRUE(third.toTheMenu());
    third.seconds(0.5f);
    EXPECT_EQ(third.engine.findComponent<NotificationBannerController>()->shownCount(), 0) << "not shown twice";
  }
}

TEST(Restart, ANewPlayerHearsTheSaleTopicOnTheMenuUnlessBlocked) {
  TempDir dir;
  MemoryPrefs prefs;
  ManualClock clock(fromDateTime({2025, 9, 1, 18, 0, 0}));
  Start game(dir.path, prefs, clock);
  ASSERT_TRUE(game.toTheMenu());
  game.seconds(1);
  LocalPushService& push = game.services->push();
  EXPECT_EQ(push.topics(), std::vector<std::string>{"Sale"}) << "subscribed without touching the setting";
  ASSERT_TRUE(push.sendToTopic("Sale", "promotions", "Weekend sale", "Every Bits pack at half price"));
  game.seconds(1);
  auto* banners = game.engine.findComponent<NotificationBannerController>();
  ASSERT_NE(banners, nullptr);
  EXPECT_TRUE(banners->isShowing());
  EXPECT_EQ(banners->shownTitle(), "Weekend sale");
  // Blocked in the settings: unsubscribed, and the next sale message is not sent to this device.
  game.engine.module<InputModule>()->scripted().click("Canvas/SettingsButton");
  game.seconds(1);
  game.engine.module<InputModule>()->scripted().click("Canvas/Settings/SaleNews/Switch");
  game.seconds(1);
  EXPECT_TRUE(push.topics().empty());
  EXPECT_FALSE(push.sendToTopic("Sale", "promotions", "Another sale", "..."));
}

TEST(Restart, TurningNotificationsOffInTheSettingsCancelsThePendingReminder) {
  TempDir dir;
  MemoryPrefs prefs;
  ManualClock clock(fromDateTime({2025, 9, 1, 18, 0, 0}));
  Start game(dir.path, prefs, clock);
  ASSERT_TRUE(game.toTheMenu());
  game.seconds(1);
  ASSERT_EQ(game.services->notifications().pending().size(), 1u);
  auto& input = *game.engine.module<InputModule>();
  input.scripted().click("Canvas/SettingsButton");
  game.seconds(1);
  input.scripted().click("Canvas/Settings/Notifications/Switch");
  game.seconds(1);
  EXPECT_EQ(game.engine.system<AssetDatabase>().get<PlayerPrefIntVariable>("NotificationsOn")->LatestValue(), 0);
  EXPECT_TRUE(game.services->notifications().pending().empty());
}

TEST(Restart, ACrashOfTheLastRunIsLoggedAtTheNextStartAndRemoved) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CrashReporter r(dir.path, "dev");
    if (!r.install()) ::_exit(3);
    ::raise(SIGSEGV);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
  ASSERT_TRUE(fs::exists(dir.path / CrashReporter::kReportFile));

  app::Options o;
  o.headless = true;
  o.seconds = 3;
  o.dataDir = (dir.path).string();
  o.reportFile = (dir.path / "report.json").string();
  o.contentDir = contentDir().string();
  {
    app::Game game(o);
    ASSERT_EQ(game.run("dashline"), 0);
  }
  std::ifstream in(o.reportFile);
  nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(r.contains("log"));
  bool logged = false;
  for (auto& w : r["log"]["lastWarnings"]) logged = logged || w.get<std::string>().find("The last run ended in a crash") != std::string::npos;
  EXPECT_TRUE(logged) << r["log"].dump(1);
  EXPECT_FALSE(fs::exists(dir.path / CrashReporter::kReportFile)) << "read once";
}

}  // namespace
}  // namespace dl::test
