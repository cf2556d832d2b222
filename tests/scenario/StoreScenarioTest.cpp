// The real main menu's shop against the local store, headless, with the saved game and the store's
// records in a data folder: buying a Bits pack through the purchase sheet (pending, then purchased:
// granted once), cancelling, a declined payment, a purchase handed over again after a restart (granted
// once, also when the grant was saved but the store never heard "finished"), restoring a bundle (never
// granted twice; granted again after the saved game is gone), a product the game does not know, a
// second purchase controller, and the remote promotion.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera2D.h"
#include "engine/services/ServicesModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"
#include "game/Objects/Store/IAPController.h"
#include "game/Objects/Store/IAPProducts.h"
#include "game/Objects/Store/PurchaseSheet.h"
#include "game/Objects/Store/SkinCarousel.h"
#include "game/Objects/Store/SpecialOffers.h"
#include "game/Objects/Store/StoreFront.h"
#include "game/Objects/Store/StoreTiles.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
const char* kTiles = "Canvas/Store/Content/Packs/Pager/BitsPage/Blocks/";

// One run of the game on a data folder: the saved game and the store's records are files there, so a
// second run on the same folder is the player's next start.
struct Game {
  Engine engine;
  ServicesModule* services = nullptr;
  InputModule* input = nullptr;

  explicit Game(const fs::path& dataDir) {
    const auto content = contentDir();
    std::ifstream in(content / "project.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto project = nlohmann::json::parse(ss.str());
    const auto layers = project.value("layers", std::vector<std::string>{});
    engine.makeCurrent();
    EXPECT_TRUE(preferences(engine).open(dataDir / PreferencesStore::kFileName));
    localization(engine).loadFolder(content / "localization");
    auto& loader = engine.system<SceneLoader>();
    loader.setContentRoot(content);
    loader.setLayerNames(layers);
    engine.system<AssetDatabase>().loadFolder(content / "assets", content);
    engine.setSceneSource(&loader);
    engine.setBuildList(project.value("buildScenes", std::vector<std::string>{}));
    ServiceSettings settings;
    settings.dataDir = dataDir;
    services = &engine.addModule<ServicesModule>(settings);
    input = &engine.addModule<InputModule>();
    input->setWindowSize(540, 960);
    engine.addModule<PhysicsModule>().setLayerNames(layers);
    engine.addModule<TweenModule>();
    Camera2D::setScreenSize(540, 960);
    UiScreen::setSize(540, 960);
  }
  ~Game() { preferences(engine).close(); }

  PurchaseService& store() { return services->purchases(); }
  template <class T> T* asset(const char* name) { return engine.system<AssetDatabase>().get<T>(name); }
  int bits() { return asset<PlayerPrefIntVariable>("BitsBalance")->LatestValue(); }
  int dna() { return asset<PlayerPrefIntVariable>("DNABalance")->LatestValue(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  template <class F> int until(F done, int limit = 900) {
    int n = 0;
    while (!done() && n < limit) {
      engine.runFrame(kFrame);
      ++n;
    }
    EXPECT_LT(n, limit) << "the condition never held";
    return n;
  }
  IAPController* controller() { return IAPController::instance(); }
  // The element at `path` when it is on screen (active in the hierarchy), else nullptr.
  Entity* at(const std::string& path) {
    Entity* e = engine.findByPath(path);
    return e && e->activeInHierarchy() ? e : nullptr;
  }

  // A real tap: press and release at the element's centre, so overlays and sheets decide what is hit.
  void tap(const std::string& path) {
    Entity* e = at(path);
    ASSERT_NE(e, nullptr) << path;
    auto* r = e->getComponent<RectTransform>();
    ASSERT_NE(r, nullptr) << path;
    if (auto* canvas = e->getComponentInParent<Canvas>()) canvas->layoutNow();  // layout groups place their children
    const RectF s = r->screenRect();
    const Vec2 c{s.x + s.w / 2, s.y + s.h / 2};
    input->scripted().press(c);
    frames(1);
    input->scripted().release();
    frames(1);
  }
  // The menu, and the shop opened past its loading overlay.
  void openShop() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(2);
    ASSERT_NE(controller(), nullptr);
    tap("Canvas/ShopButton");
    ASSERT_NE(at("Canvas/Store"), nullptr);
    auto* loading = at("Canvas/Store/LoadingOverlay")->getComponent<FadeGroup>();
    until([&] { return !loading->blocksHits && loading->alpha < 0.01f; });
    frames(30);  // the content's fade-in
  }
  StoreWaitingForPurchaseController* waiting() {
    return at("Canvas/Store/WaitingOverlay")->getComponent<StoreWaitingForPurchaseController>();
  }
  PurchaseSheetView* sheet() { return at("Canvas/Store/PurchaseSheet")->getComponent<PurchaseSheetView>(); }
  // Texts of the toasts on screen, green and red; one outside every canvas would never be drawn.
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (auto* t : engine.findComponents<ToastPopUpController>())
      if (Label* l = t->toastText.get()) out.push_back((t->entity().getComponentInParent<Canvas>() ? "" : "(not drawn) ") + l->text);
    return out;
  }
  int businessEvents() {
    auto& m = services->analytics().sentByKind();
    auto it = m.find("business");
    return it == m.end() ? 0 : it->second;
  }
  // Buys through the shop's tile: tap, the store's sheet opens, confirm (or cancel) on it.
  void buyOnTile(const std::string& tilePath, bool confirm = true) {
    tap(tilePath + "/Buy");
    frames(1);
    ASSERT_TRUE(sheet()->isShowing());
    tap(confirm ? "Canvas/Store/PurchaseSheet/Panel/Confirm" : "Canvas/Store/PurchaseSheet/Panel/Cancel");
  }
};

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> n{0};
    dir = fs::temp_directory_path() / ("dl-store-scene-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Store, ShopButtonOpensTheShopBehindItsLoadingOverlay) {
  Game g(dir);
  ASSERT_TRUE(g.engine.loadSceneNow("MainMenu", LoadMode::Single));
  g.frames(2);
  g.tap("Canvas/ShopButton");
  auto* loading = g.at("Canvas/Store/LoadingOverlay")->getComponent<StoreLoadingController>();
  auto* group = loading->group.get();
  EXPECT_TRUE(group->blocksHits);
  // Connected well before 2 s: the overlay still stays its 2 s.
  g.until([&] { return g.controller()->IsConnected(); });
  EXPECT_TRUE(group->blocksHits);
  const int more = g.until([&] { return !group->blocksHits; });
  EXPECT_GT(more, 30);
  g.frames(40);
  // Prices from the store, in its language.
  EXPECT_EQ(g.at(std::string(kTiles) + "BitsSmall/Buy/Price")->getComponent<Label>()->text, "$0.99");
  EXPECT_EQ(g.at(std::string(kTiles) + "BitsMedium/Title")->getComponent<Label>()->text, "Bag of Bits");
  // The most popular badge sits on the product configuration names (1: the medium pack).
  EXPECT_TRUE(g.at(std::string(kTiles) + "BitsMedium/Badge") != nullptr);
  EXPECT_EQ(g.at(std::string(kTiles) + "BitsSmall/Badge"), nullptr);
  // Back closes it; opening again skips the overlay (the store is connected).
  g.tap("Canvas/Store/Back");
  EXPECT_EQ(g.at("Canvas/Store"), nullptr);
  g.tap("Canvas/ShopButton");
  g.frames(30);
  EXPECT_FALSE(group->blocksHits);
}

TEST_F(Store, AFailedConnectionStillEndsTheLoadingOverlayAndCanBeRetried) {
  Game g(dir);
  g.store().failNextConnects = 1;
  ASSERT_TRUE(g.engine.loadSceneNow("MainMenu", LoadMode::Single));
  g.frames(2);
  g.tap("Canvas/ShopButton");
  auto* group = g.at("Canvas/Store/LoadingOverlay")->getComponent<StoreLoadingController>()->group.get();
  g.until([&] { return !group->blocksHits; });
  EXPECT_FALSE(g.controller()->IsConnected());
  g.frames(30);
  const std::string price = std::string(kTiles) + "BitsSmall/Buy/Price";
  EXPECT_EQ(g.at(price)->getComponent<Label>()->text, "-.--");
  // Buying asks the store to connect again and says why nothing happened.
  g.tap(std::string(kTiles) + "BitsSmall/Buy");
  EXPECT_EQ(g.store().sheet(), nullptr);
  EXPECT_FALSE(g.waiting()->showing());
  EXPECT_EQ(g.toasts(), std::vector<std::string>{"The store cannot be reached"});
  g.until([&] { return g.controller()->IsConnected(); });
  g.frames(2);
  EXPECT_EQ(g.at(price)->getComponent<Label>()->text, "$0.99");
}

TEST_F(Store, BuyingABitsPackPendingThenPurchasedGrantsOnce) {
  Game g(dir);
  g.openShop();
  const int before = g.bits();
  g.store().scriptOutcome(PurchaseOutcome::PendingThenPurchased);
  g.buyOnTile(std::string(kTiles) + "BitsSmall");
  EXPECT_TRUE(g.waiting()->showing());
  // While the payment is under way the waiting overlay takes the taps: the other tiles cannot buy.
  g.tap(std::string(kTiles) + "BitsLarge/Buy");
  EXPECT_EQ(g.store().sheet(), nullptr);
  g.until([&] {
    auto u = g.store().unfinished();
    return !u.empty() && u[0].state == TransactionState::Pending;
  });
  g.frames(30);
  EXPECT_EQ(g.bits(), before);  // pending: nothing yet
  EXPECT_TRUE(g.waiting()->showing());
  g.until([&] { return g.bits() != before; });
  EXPECT_EQ(g.bits(), before + 500);
  EXPECT_FALSE(g.waiting()->showing());
  EXPECT_TRUE(g.store().unfinished().empty());  // finished after the grant
  EXPECT_EQ(g.businessEvents(), 1);
  EXPECT_EQ(g.toasts(), std::vector<std::string>{"Purchase complete!"});
  g.frames(400);
  EXPECT_EQ(g.bits(), before + 500);
}

TEST_F(Store, CancelledAndDeclinedPaymentsGrantNothing) {
  struct Case {
    bool cancelOnSheet;
    PurchaseOutcome outcome;
  };
  for (Case c : {Case{true, PurchaseOutcome::Purchased}, Case{false, PurchaseOutcome::Failed},
                 Case{false, PurchaseOutcome::PendingThenFailed}}) {
    SCOPED_TRACE(c.cancelOnSheet ? "cancelled" : purchaseOutcomeName(c.outcome));
    fs::remove_all(dir);
    Game g(dir);
    g.openShop();
    const int before = g.bits();
    g.store().scriptOutcome(c.outcome);
    g.buyOnTile(std::string(kTiles) + "BitsMedium", !c.cancelOnSheet);
    g.until([&] { return !g.waiting()->showing(); });
    g.frames(60);
    EXPECT_EQ(g.bits(), before);
    EXPECT_EQ(g.toasts(), std::vector<std::string>{"Purchase not completed"});
    EXPECT_EQ(g.businessEvents(), 0);
    EXPECT_TRUE(g.store().unfinished().empty());
  }
}

TEST_F(Store, APurchaseTheGameNeverHeardOfIsGrantedAtTheNextStartOnce) {
  int before = 0;
  {
    Game g(dir);
    g.openShop();
    before = g.bits();
    g.buyOnTile(std::string(kTiles) + "BitsLarge");
    // The game quits while the store takes the payment: it never hears of it in this run.
    ASSERT_EQ(g.store().unfinished().size(), 1u);
  }
  {
    Game g(dir);
    EXPECT_EQ(g.bits(), before);
    ASSERT_TRUE(g.engine.loadSceneNow("MainMenu", LoadMode::Single));
    g.until([&] { return g.bits() != before; });
    EXPECT_EQ(g.bits(), before + 5000);
    g.frames(2);
    EXPECT_EQ(g.toasts(), std::vector<std::string>{"An earlier purchase was delivered"});
    g.frames(200);
    EXPECT_TRUE(g.store().unfinished().empty());
  }
  Game g(dir);
  ASSERT_TRUE(g.engine.loadSceneNow("MainMenu", LoadMode::Single));
  g.frames(300);
  EXPECT_EQ(g.bits(), before + 5000);
}

TEST_F(Store, AGrantSavedBeforeTheStoreHeardFinishedIsNotGrantedAgain) {
  std::string id;
  int after = 0;
  {
    Game g(dir);
    g.openShop();
    const int before = g.bits();
    g.buyOnTile(std::string(kTiles) + "BitsSmall");
    g.until([&] { return g.bits() != before; });
    after = g.bits();
    ASSERT_EQ(after, before + 500);
    ASSERT_TRUE(g.store().unfinished().empty());
  }
  // The store's row as a crash between the saved grant and "finished" would have left it.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "store.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = 'seq'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const int64_t seq = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The id the game granted is in its ledger: find it there.
    sqlite3* p = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PreferencesStore::kFileName).c_str(), &p), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(p, "SELECT key FROM prefs WHERE key LIKE 'IAP.Granted.%'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string(IAPController::kLedgerPrefix).size();
    sqlite3_finalize(st);
    sqlite3_close(p);
    EXPECT_NE(id.find("-" + std::to_string(seq)), std::string::npos);
    ASSERT_EQ(sqlite3_open((dir / "store.db").c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT INTO open_transactions (id, original, product, state, ts, error) VALUES ('" + id +
                            "', '" + id + "', 'dashline.bits.small', 1, 1, '')";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  Game g(dir);
  ASSERT_EQ(g.store().unfinished().size(), 1u);
  ASSERT_TRUE(g.engine.loadSceneNow("MainMenu", LoadMode::Single));
  g.until([&] { return g.store().unfinished().empty(); });
  g.frames(60);
  EXPECT_EQ(g.bits(), after);
  EXPECT_EQ(g.businessEvents(), 0);
}

TEST_F(Store, RestoringTheStarterBundleNeverGrantsItTwice) {
  int bitsAfterBuy = 0;
  {
    Game g(dir);
    g.openShop();
    const int before = g.bits();
    g.tap("Canvas/Store/Content/Packs/Next");
    g.frames(60);
    g.tap("Canvas/Store/Content/Packs/Next");
    g.frames(60);
    g.buyOnTile("Canvas/Store/Content/Packs/Pager/BundlePage/Blocks/Starter");
    g.until([&] { return g.bits() != before; });
    bitsAfterBuy = g.bits();
    EXPECT_EQ(bitsAfterBuy, before + 2000);
    EXPECT_TRUE(g.asset<PlayerPrefBoolVariable>("NoAds")->LatestValue());
    EXPECT_EQ(g.toasts(), std::vector<std::string>{"Bundle bought!"});
    // Bought once for good: the store refuses it again.
    g.frames(200);
    g.tap("Canvas/Store/Content/Packs/Pager/BundlePage/Blocks/Starter/Buy");
    g.until([&] { return !g.waiting()->showing(); });
    EXPECT_EQ(g.bits(), bitsAfterBuy);
    // Restoring on the same saved game hands it over again, and nothing is granted.
    g.frames(200);
    g.tap("Canvas/Store/Content/Restore");
    g.until([&] { return !g.toasts().empty() && g.toasts().back() == "Purchases restored"; });
    g.frames(60);
    EXPECT_EQ(g.bits(), bitsAfterBuy);
    EXPECT_TRUE(g.store().unfinished().empty());
  }
  // The saved game is lost (a new phone); the store's account still owns the bundle.
  fs::remove(dir / PreferencesStore::kFileName);
  fs::remove(dir / (std::string(PreferencesStore::kFileName) + "-wal"));
  fs::remove(dir / (std::string(PreferencesStore::kFileName) + "-shm"));
  Game g(dir);
  g.openShop();
  const int fresh = g.bits();
  EXPECT_FALSE(g.asset<PlayerPrefBoolVariable>("NoAds")->LatestValue());
  g.tap("Canvas/Store/Content/Restore");
  g.until([&] { return g.bits() != fresh; });
  EXPECT_EQ(g.bits(), fresh + 2000);
  EXPECT_TRUE(g.asset<PlayerPrefBoolVariable>("NoAds")->LatestValue());
  g.frames(200);
  g.tap("Canvas/Store/Content/Restore");
  g.frames(200);
  EXPECT_EQ(g.bits(), fresh + 2000);
}

TEST_F(Store, AProductTheGameDoesNotKnowIsAFailureAndStaysOpen) {
  Game g(dir);
  g.openShop();
  const int before = g.bits();
  // This build's catalogue lost the large pack (the store still sells it).
  auto& items = g.controller()->items;
  std::erase_if(items, [](IAPProductSO* p) { return p->packID == "dashline.bits.large"; });
  g.buyOnTile(std::string(kTiles) + "BitsLarge");
  g.until([&] { return !g.waiting()->showing(); });
  g.frames(60);
  EXPECT_EQ(g.bits(), before);
  EXPECT_EQ(g.businessEvents(), 0);
  const auto toasts = g.toasts();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back(), "Purchase not completed");
  for (const auto& t : toasts) EXPECT_NE(t, "Purchase complete!");
  // Not finished: a build that knows the product still gets it.
  ASSERT_EQ(g.store().unfinished().size(), 1u);
  EXPECT_EQ(g.store().unfinished()[0].productId, "dashline.bits.large");
}

TEST_F(Store, ASecondPurchaseControllerLeavesBeforeItConnects) {
  Game g(dir);
  g.openShop();
  IAPController* first = g.controller();
  // Back to the menu: its own controller is a second one.
  ASSERT_TRUE(g.engine.loadSceneNow("MainMenu", LoadMode::Single));
  g.frames(2);
  EXPECT_EQ(g.engine.findComponents<IAPController>().size(), 1u);
  EXPECT_EQ(g.controller(), first);
  EXPECT_EQ(g.store().observer(), &first->observer);
  g.tap("Canvas/ShopButton");
  g.frames(40);
  const int before = g.bits();
  g.buyOnTile(std::string(kTiles) + "BitsSmall");
  g.until([&] { return g.bits() != before; });
  g.frames(60);
  EXPECT_EQ(g.bits(), before + 500);
  EXPECT_EQ(g.businessEvents(), 1);
}

TEST_F(Store, TheRemotePromotionShowsTheNumberedOneOrNothing) {
  Game g(dir);
  g.openShop();
  g.tap("Canvas/Store/Content/Tab1");
  g.frames(5);
  auto* promo = g.at("Canvas/Store/Content/Offers/Promotion")->getComponent<PromotionController>();
  ASSERT_NE(promo, nullptr);
  auto answer = [&](ConfigOrigin origin, ConfigRequestStatus status, nlohmann::json body) {
    ConfigResponse r;
    r.origin = origin;
    r.status = status;
    r.body = std::move(body);
    g.services->remoteConfig().FetchCompleted.invoke(r);
    g.frames(2);
  };
  auto shownTitle = [&]() -> std::string {
    Entity* e = promo->shown();
    auto* f = e ? e->getComponent<PromotedObjectFiller>() : nullptr;
    return f && f->promotionInfo ? f->promotionInfo->title : "";
  };
  answer(ConfigOrigin::Remote, ConfigRequestStatus::Success, {{"PromotionID", 1}});
  EXPECT_EQ(shownTitle(), "Lab Pack: 40 DNA + 1000 Bits");
  EXPECT_EQ(g.asset<PlayerPrefIntVariable>("LastPromotion")->LatestValue(), 1);
  answer(ConfigOrigin::Cached, ConfigRequestStatus::Failed, nlohmann::json::object());
  EXPECT_EQ(shownTitle(), "Lab Pack: 40 DNA + 1000 Bits");  // a failed fetch keeps it
  const int warningsBefore = g.engine.logTally().warnings;
  answer(ConfigOrigin::Remote, ConfigRequestStatus::Success, {{"PromotionID", 7}});
  EXPECT_EQ(promo->shown(), nullptr);
  EXPECT_GT(g.engine.logTally().warnings, warningsBefore);
  answer(ConfigOrigin::Remote, ConfigRequestStatus::Success, {{"PromotionID", 2}});
  EXPECT_EQ(shownTitle(), "Mega Pack: 12000 Bits + 150 DNA");
  answer(ConfigOrigin::Cached, ConfigRequestStatus::Success, nlohmann::json::object());
  EXPECT_EQ(shownTitle(), "Mega Pack: 12000 Bits + 150 DNA");  // the remembered number
  // The promotion buys its own product.
  const int bits = g.bits();
  g.buyOnTile("Canvas/Store/Content/Offers/Promotion/Slot/PromotedObject");
  g.until([&] { return g.bits() != bits; });
  EXPECT_EQ(g.bits(), bits + 12000);
}

TEST_F(Store, TheSpecialOfferShowsItsBitsAndBuysItself) {
  Game g(dir);
  g.openShop();
  g.tap("Canvas/Store/Content/Tab1");
  g.frames(5);
  EXPECT_EQ(g.at("Canvas/Store/Content/Offers/Special/Amount")->getComponent<Label>()->text, "3000 Bits");
  EXPECT_EQ(g.at("Canvas/Store/Content/Offers/Special/Buy/Price")->getComponent<Label>()->text, "$4.99");
  const int bits = g.bits(), dna = g.dna();
  g.buyOnTile("Canvas/Store/Content/Offers/Special");
  g.until([&] { return g.bits() != bits; });
  g.frames(10);
  EXPECT_EQ(g.bits(), bits + 3000);
  EXPECT_EQ(g.dna(), dna + 50);
  EXPECT_EQ(g.toasts(), std::vector<std::string>{"Special offer bought!"});
}

TEST_F(Store, PagesWrapAndAQuickSecondPressIsIgnored) {
  Game g(dir);
  g.openShop();
  auto* pager = g.at("Canvas/Store/Content/Packs/Pager")->getComponent<StoreFrontSelectionController>();
  EXPECT_EQ(pager->currentlySelected, 0);
  g.tap("Canvas/Store/Content/Packs/Prev");
  g.tap("Canvas/Store/Content/Packs/Prev");  // while the first change runs
  g.until([&] { return !pager->isLoading; });
  EXPECT_EQ(pager->currentlySelected, 2);
  EXPECT_NE(g.at("Canvas/Store/Content/Packs/Pager/BundlePage/Blocks/Starter"), nullptr);
  // A product of three items gets the body for several, each item's amount under its icon; one of a
  // single item the single body.
  auto* several = g.at("Canvas/Store/Content/Packs/Pager/BundlePage/Blocks/Starter/Body")->getComponentInChildren<StoreMultipleFolderFiller>();
  ASSERT_NE(several, nullptr);
  std::vector<std::string> amounts;
  for (auto& h : several->amountTexts) amounts.push_back(h.get() ? h.get()->text : "?");
  EXPECT_EQ(amounts, (std::vector<std::string>{"x2000", "x30", "x1"}));
  auto* single = g.engine.findByPath(std::string(kTiles) + "BitsSmall/Body")->getComponentInChildren<StoreSingleFolderFiller>(true);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->amountText.get()->text, "x500");
  EXPECT_EQ(g.at("Canvas/Store/Content/Packs/Pager/BitsPage"), nullptr);
  g.tap("Canvas/Store/Content/Packs/Next");
  g.until([&] { return !pager->isLoading; });
  EXPECT_EQ(pager->currentlySelected, 0);
  // The spawned page: one tile per product.
  g.tap("Canvas/Store/Content/Packs/Next");
  g.until([&] { return !pager->isLoading; });
  Entity* dnaBlocks = g.at("Canvas/Store/Content/Packs/Pager/DNAPage/Blocks");
  ASSERT_NE(dnaBlocks, nullptr);
  EXPECT_EQ(dnaBlocks->children().size(), 3u);
  auto* tabs = g.at("Canvas/Store/Content")->getComponent<TabsController>();
  tabs->SwitchTo(3);  // no such tab: nothing changes
  EXPECT_EQ(tabs->current, 0);
}

}  // namespace
}  // namespace dl::test

namespace dl::test {
namespace {

// The skins of the carousel's cards, slot by slot.
std::vector<int> carouselSkins(Game& g) {
  std::vector<int> out;
  Entity* slots = g.engine.findByPath("Canvas/Store/Content/SkinsTab/Slots");
  for (Entity* slot : slots->children()) {
    auto* card = slot->getComponentInChildren<SelectedSkinIconController>(true);
    out.push_back(card && card->skinInfo ? card->skinInfo->id : -1);
  }
  return out;
}

TEST_F(Store, TheSkinCarouselRotatesByOneAndBuysTheMiddleSkin) {
  Game g(dir);
  auto* holder = g.asset<SkinHolder>("SkinHolder");
  ASSERT_EQ(holder->Length(), 4);
  for (auto* s : holder->skins) s->SetUnlocked(s->id == 0 ? 1 : 0);
  std::vector<int> ids;
  for (auto* s : holder->skins) ids.push_back(s->id);
  g.openShop();
  g.tap("Canvas/Store/Content/Tab2");
  auto* carousel = g.at("Canvas/Store/Content/SkinsTab")->getComponent<CarouselController>();
  ASSERT_NE(carousel, nullptr);
  // Five slots over four skins: 0 1 2 3 0, the third in the middle and marked in the list.
  EXPECT_EQ(carouselSkins(g), (std::vector<int>{ids[0], ids[1], ids[2], ids[3], ids[0]}));
  EXPECT_EQ(carousel->Middle()->skinInfo->id, ids[2]);
  auto listSelected = [&] {
    std::vector<bool> v;
    for (auto& h : carousel->skinListInstances) v.push_back(h.get() && h.get()->isSelected());
    return v;
  };
  EXPECT_EQ(listSelected(), (std::vector<bool>{false, false, true, false}));
  struct Case {
    const char* button;
    std::vector<int> slots;  // indices into ids
    int middle;
  };
  const Case steps[] = {
      {"Next", {1, 2, 3, 0, 1}, 3},
      {"Next", {2, 3, 0, 1, 2}, 0},
      {"Prev", {1, 2, 3, 0, 1}, 3},
      {"Prev", {0, 1, 2, 3, 0}, 2},
      {"Prev", {3, 0, 1, 2, 3}, 1},
  };
  for (const Case& c : steps) {
    SCOPED_TRACE(c.button);
    g.tap(std::string("Canvas/Store/Content/SkinsTab/") + c.button);
    g.tap(std::string("Canvas/Store/Content/SkinsTab/") + c.button);  // while it moves: ignored
    g.until([&] { return !carousel->isMoving; });
    std::vector<int> want;
    for (int i : c.slots) want.push_back(ids[i]);
    EXPECT_EQ(carouselSkins(g), want);
    EXPECT_EQ(carousel->Middle()->skinInfo->id, ids[c.middle]);
    EXPECT_TRUE(carousel->Middle()->selected());
    std::vector<bool> list(4, false);
    list[c.middle] = true;
    EXPECT_EQ(listSelected(), list);
  }
  // Buying the middle skin (Ember after the last step): the modal asks, "no" keeps the Bits, "yes" pays.
  SkinInformationHolder* skin = carousel->Middle()->skinInfo;
  ASSERT_FALSE(skin->IsUnlocked());
  g.asset<PlayerPrefIntVariable>("BitsBalance")->SetValue(skin->price + 7);
  auto* modal = g.at("Canvas/Store/BuyModal")->getComponent<BuyModalHandler>();
  const std::string card = "Canvas/Store/Content/SkinsTab/Slots/Slot2/SkinCard/Buy";
  g.tap(card);
  g.frames(30);
  ASSERT_TRUE(modal->isOpen());
  g.tap("Canvas/Store/BuyModal/Panel/No");
  g.frames(30);
  EXPECT_FALSE(modal->isOpen());
  EXPECT_EQ(g.bits(), skin->price + 7);
  EXPECT_FALSE(skin->IsUnlocked());
  g.tap(card);
  g.frames(30);
  g.tap("Canvas/Store/BuyModal/Panel/Yes");
  g.frames(30);
  EXPECT_EQ(g.bits(), 7);
  EXPECT_TRUE(skin->IsUnlocked());
  EXPECT_EQ(g.asset<PlayerPrefIntVariable>("ChosenSkin")->LatestValue(), skin->id);
  EXPECT_EQ(g.toasts().back(), "Skin bought");
}

}  // namespace
}  // namespace dl::test
