// Purchases survive being killed. Runs of the real main menu in child processes buy Bits packs and the
// starter bundle and restore purchases through the local store, one after another on the same data
// folder, and each run is killed with SIGKILL at a seeded moment (anywhere: inside a save, between the
// grant and "finished", during a restore). A last run settles what the store hands over. Then every
// payment the store charged is granted exactly once: the ledger of granted transactions is the store's
// history, and the Bits balance is the sum of what was charged for.
//
// The number of kill points comes from DL_KILL_POINTS (scripts/kill-test-purchases runs 200; the test suite a few).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/services/ServicesModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiScreen.h"
#include "game/Objects/Store/IAPController.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

// What each product adds to the Bits balance.
const std::map<std::string, int> kBits = {
    {"dashline.bits.small", 500}, {"dashline.bits.medium", 1500}, {"dashline.starter", 2000}};

// One run on the folder; `killAfterMicros` > 0 arms the kill, 0 plays until settled and quits cleanly.
[[noreturn]] void childRun(const fs::path& dir, uint32_t seed, long killAfterMicros) {
  if (killAfterMicros > 0) {
    signal(SIGALRM, [](int) { raise(SIGKILL); });
    itimerval t{};
    t.it_value.tv_sec = killAfterMicros / 1000000;
    t.it_value.tv_usec = killAfterMicros % 1000000;
    setitimer(ITIMER_REAL, &t, nullptr);
  }
  log::setQuiet(true);
  {
    Engine engine;
    const auto content = contentDir();
    std::ifstream in(content / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto project = nlohmann::json::parse(ss.str());
    const auto layers = project.value("layers", std::vector<std::string>{});
    engine.makeCurrent();
    if (!preferences(engine).open(dir / PreferencesStore::kFileName)) _exit(3);
    localization(engine).loadFolder(content / "localization");
    auto& loader = engine.system<SceneLoader>();
    loader.setContentRoot(content);
    loader.setLayerNames(layers);
    engine.system<AssetDatabase>().loadFolder(content / "assets", content);
    engine.setSceneSource(&loader);
    ServiceSettings settings;
    settings.dataDir = dir;
    auto& services = engine.addModule<ServicesModule>(settings);
    engine.addModule<InputModule>().setWindowSize(540, 960);
    engine.addModule<PhysicsModule>().setLayerNames(layers);
    engine.addModule<TweenModule>();
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
    PurchaseService& store = services.purchases();
    // A quick store: many purchases fit in a run.
    store.settings() = PurchaseSettings{0.03, 0.03, 0.08, 0.03};
    store.autoAnswer = true;
    store.autoAnswerSeconds = 0.01;
    std::mt19937 rng(seed);
    if (!engine.loadSceneNow("MainMenu", LoadMode::Single)) _exit(4);
    const char* products[] = {"dashline.bits.small", "dashline.bits.medium", "dashline.starter"};
    const PurchaseOutcome outcomes[] = {PurchaseOutcome::Purchased, PurchaseOutcome::Purchased, PurchaseOutcome::Failed,
                                        PurchaseOutcome::Cancelled, PurchaseOutcome::PendingThenPurchased,
                                        PurchaseOutcome::PendingThenFailed};
    const int frames = killAfterMicros > 0 ? 100000 : 240;
    for (int f = 0; f < frames; ++f) {
      engine.runFrame(1.0f / 60);
      IAPController* c = IAPController::instance();
      if (!c || !c->IsConnected() || store.sheet() || killAfterMicros == 0) continue;
      // Now and then a payment (or a restore) while nothing else is asked.
      if (rng() % 8 == 0) {
        if (rng() % 6 == 0) {
          c->RestorePurchases();
        } else {
          store.scriptOutcome(outcomes[rng() % 6]);
          c->BuyItem(products[rng() % 3]);
        }
      }
    }
  }
  _exit(0);
}

struct Outcome {
  int bits = 0;
  std::set<std::string> ledger;
  std::set<std::string> charged;
  int charge = 0;  // Bits the charged payments are worth
  int open = 0;    // transactions the store still holds
};

Outcome readFolder(const fs::path& dir) {
  Outcome o;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_open_v2((dir / PreferencesStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (key == "Bits") o.bits = sqlite3_column_int(st, 1);
        if (key.rfind(IAPController::kLedgerPrefix, 0) == 0) o.ledger.insert(key.substr(std::string(IAPController::kLedgerPrefix).size()));
      }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  if (sqlite3_open_v2((dir / "store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    if (sqlite3_prepare_v2(db, "SELECT id, product FROM history", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) {
        o.charged.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        o.charge += kBits.at(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
      }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM open_transactions", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      o.open = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return o;
}

int runChild(const fs::path& dir, uint32_t seed, long killAfterMicros) {
  pid_t pid = fork();
  if (pid == 0) childRun(dir, seed, killAfterMicros);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// Sanitized builds boot and play several times slower: the kill moments stretch with them, or every
// run would die before its first payment.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSlowdown = 5;
#else
constexpr long kSlowdown = 1;
#endif

TEST(PurchaseKill, NothingPaidForIsLostAndNothingIsGrantedTwice) {
  const char* env = std::getenv("DL_KILL_POINTS");
  const int points = env && std::atoi(env) > 0 ? std::atoi(env) : 12;
  const fs::path dir = fs::temp_directory_path() / ("dl-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 seeds(20261230);
  int killed = 0;
  for (int i = 0; i < points; ++i) {
    const uint32_t seed = seeds();
    // The boot takes part of it: kills land anywhere from the start-up to several purchases in.
    const long micros = (60000 + long(seeds() % 700000)) * kSlowdown;
    const int r = runChild(dir, seed, micros);
    ASSERT_TRUE(r == -SIGKILL || r == 0) << "run " << i << " ended with " << r;
    if (r == -SIGKILL) ++killed;
  }
  ASSERT_EQ(runChild(dir, 1, 0), 0);  // the next start, left to settle
  const Outcome o = readFolder(dir);
  std::printf("kill points: %d (%d killed), payments charged: %zu, Bits: %d\n", points, killed, o.charged.size(), o.bits);
  EXPECT_GT(o.charged.size(), 0u);
  EXPECT_EQ(o.ledger, o.charged);  // every charged payment granted, nothing else
  EXPECT_EQ(o.bits, o.charge);     // and each exactly once
  EXPECT_EQ(o.open, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
