// Boosters on the real content: products add to the stocks (a pack of three kinds one each, a pack of
// one kind three times), bought at once or after a question (one at a time, the balance checked again
// at yes, exactly the price leaves nothing), negative prices refused from the design and from the
// configuration, the stock saved across games on one data folder, and used in the round's planning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Game.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/BoostController.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Store/BoosterShop.h"
#include "game/Objects/Store/BoosterShopRemoteConfig.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

// Each test starts from a known state: no Bits and no boosters of the three kinds. The tests
// therefore check absolute numbers and set the balance they need themselves. Shop tests go on to
// the main menu through OpenBoosterShop, round tests through Open.
class Boosters : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    bits = get<CoinManager>("BitsWallet");
    bits->collectedCoins->SetValue(0);
    // The stocks are saved values, so they are written explicitly here instead of being taken as
    // zero.
    for (const char* b : {"BoosterSpeed", "BoosterInvincible", "BoosterTime"}) get<PowerUpInfoScriptable>(b)->amountOwned->SetValue(0);
  }
  // Reads the same amountOwned that a purchase adds to and a launch takes from, so one helper
  // serves both the shop and the round tests.
  int stock(const char* booster) { return get<PowerUpInfoScriptable>(booster)->amountOwned->LatestValue(); }
  // Loads the menu in place of any open scene, then reaches the page by clicks as a player would.
  // The two frames after each click let the page it opens become active before the next path is
  // clicked. The ASSERT ends only this helper, not the calling test.
  void OpenBoosterShop() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(2);
    input.scripted().click("Canvas/PowersButton");
    frames(2);
    input.scripted().click("Canvas/PowerShop/BoostersTab");
    frames(2);
  }
  // Gives null both when the path finds no entity and when the entity lacks the component.
  template <class T> T* on(const std::string& path) {
    Entity* e = engine.findByPath(path);
    return e ? e->getComponent<T>() : nullptr;
  }
  size_t questions() { return engine.findComponents<AcceptPopUpController>().size(); }
  // Answers through the question's own controller instead of clicking its buttons, then lets 0.3
  // seconds pass so the answer has taken effect before the test looks at balance and stock.
  void answer(bool yes) {
    AcceptPopUpController* d = engine.findComponent<AcceptPopUpController>();
    ASSERT_NE(d, nullptr);
    yes ? d->Accept() : d->Decline();
    seconds(0.3f);
  }
  CoinManager* bits = nullptr;
};

// The stocks expected after one purchase starting from zero. A pack of one kind counts every
// booster in it, so the speed pack is 3, 0, 0.
struct PackCase {
  const char* product;
  int speed, invincible, time;
};

TEST_F(Boosters, EachProductAddsItsBoostersToTheStocks) {
  const PackCase cases[] = {{"BoosterProductSpeed", 1, 0, 0},
                            {"BoosterProductInvincible", 0, 1, 0},
                            {"BoosterProductTime", 0, 0, 1},
                            {"BoosterProductStarterPack", 1, 1, 1},
                            {"BoosterProductSpeedPack", 3, 0, 0}};
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.product);
    // Cleared for each product, or earlier cases would add up: the starter pack would find the
    // speed booster of the first case and show 2 instead of 1.
    for (const char* b : {"BoosterSpeed", "BoosterInvincible", "BoosterTime"}) get<PowerUpInfoScriptable>(b)->amountOwned->SetValue(0);
    // The balance is still 0 from SetUp and the stocks rise all the same: ApplyBuy hands out the
    // boosters without asking whether the Bits are there.
    get<BoosterProduct>(c.product)->ApplyBuy();
    EXPECT_EQ(stock("BoosterSpeed"), c.speed);
    EXPECT_EQ(stock("BoosterInvincible"), c.invincible);
    EXPECT_EQ(stock("BoosterTime"), c.time);
  }
}

TEST_F(Boosters, ASingleBoosterBoughtAtOnceWithExactlyItsPrice) {
  OpenBoosterShop();
  auto* row = on<BuyBitsController>("Canvas/PowerShop/BoostersPage/Speed");
  ASSERT_NE(row, nullptr);
  const int price = row->boosterProduct->price;
  // The second click below must fail for want of Bits. With a price of 0 it would be affordable on
  // an empty balance and prove nothing.
  ASSERT_GT(price, 0);
  // Exactly the price is the edge case: a check that asked for more than the price would refuse
  // this purchase.
  bits->collectedCoins->SetValue(price);
  input.scripted().click("Canvas/PowerShop/BoostersPage/Speed/Buy");
  frames(2);
  EXPECT_EQ(questions(), 0u) << "no question";
  EXPECT_EQ(bits->CollectedCoins(), 0);
  EXPECT_EQ(stock("BoosterSpeed"), 1);
  EXPECT_EQ(on<Label>("Canvas/PowerShop/BoostersPage/Speed/Stock/Count/Text")->text, "1");
  EXPECT_GE(on<BoosterPurchasedTween>("Canvas/PowerShop/BoostersPage/Speed/Stock/Count")->played, 1) << "the count hops";
  input.scripted().click("Canvas/PowerShop/BoostersPage/Speed/Buy");  // now too few Bits: nothing happens
  frames(2);
  EXPECT_EQ(bits->CollectedCoins(), 0);
  EXPECT_EQ(stock("BoosterSpeed"), 1);
}

TEST_F(Boosters, APackBoughtAfterYesWithExactlyItsPriceAndNothingAfterNo) {
  OpenBoosterShop();
  auto* pack = on<BuyBoosterController>("Canvas/PowerShop/BoostersPage/StarterPack");
  ASSERT_NE(pack, nullptr);
  EXPECT_TRUE(engine.findByPath("Canvas/PowerShop/BoostersPage/StarterPack/Popular")->activeSelf()) << "the badged entry";
  bits->collectedCoins->SetValue(pack->price);
  pack->Buy();
  frames(1);
  ASSERT_EQ(questions(), 1u);
  // The text holds the price from the content, so a new price for the starter pack has to be
  // changed here too.
  EXPECT_EQ(engine.findComponent<AcceptPopUpController>()->textmesh->text, "Buy the Starter pack for 120 Bits?")
      << "a pack's question";
  answer(false);
  // A no leaves the balance whole, which is why the second Buy can be paid without setting the
  // Bits again.
  EXPECT_EQ(bits->CollectedCoins(), pack->price);
  EXPECT_EQ(stock("BoosterSpeed"), 0);
  pack->Buy();
  frames(1);
  answer(true);
  EXPECT_EQ(bits->CollectedCoins(), 0);
  EXPECT_EQ(stock("BoosterSpeed"), 1);
  EXPECT_EQ(stock("BoosterInvincible"), 1);
  EXPECT_EQ(stock("BoosterTime"), 1);
}

TEST_F(Boosters, OnePackQuestionAtATimeAndTheBalanceCheckedAgainAtYes) {
  OpenBoosterShop();
  auto* pack = on<BuyBoosterController>("Canvas/PowerShop/BoostersPage/SpeedPack");
  auto* other = on<BuyBoosterController>("Canvas/PowerShop/BoostersPage/StarterPack");
  // Enough for the starter pack at 120 Bits, so its missing question is due to the one already
  // open and not to the balance. The limit holds across the shop's packs, not for each one alone.
  bits->collectedCoins->SetValue(1000);
  pack->Buy();
  pack->Buy();
  other->Buy();
  frames(1);
  EXPECT_EQ(questions(), 1u);
  // One Bit short at the moment of the yes. If only Buy checked the balance, the yes would still
  // hand over three boosters.
  bits->collectedCoins->SetValue(pack->price - 1);  // spent elsewhere while the question was open
  answer(true);
  EXPECT_EQ(bits->CollectedCoins(), pack->price - 1);
  EXPECT_EQ(stock("BoosterSpeed"), 0);
  // A refused yes must also end the asking state, or the pack could not ask again below.
  EXPECT_FALSE(pack->isAsking());
  bits->collectedCoins->SetValue(pack->price);
  pack->Buy();
  frames(1);
  answer(true);
  EXPECT_EQ(stock("BoosterSpeed"), 3) << "one purchase, three boosters";
  EXPECT_EQ(bits->CollectedCoins(), 0);
}

TEST_F(Boosters, NegativePricesAreRefusedFromTheDesignAndTheConfiguration) {
  auto* speed = get<BoosterProduct>("BoosterProductSpeed");
  auto* pack = get<BoosterProduct>("BoosterProductSpeedPack");
  const int before = speed->price;
  BoosterShopSettings s;
  s.boosterShopInfos = {{1, "Speed", -40}, {5, "Speed pack", 70}, {99, "nothing", 10}};
  // The result counts the prices taken over. Of three entries the negative one is refused and
  // number 99 matches neither product, which leaves 1.
  EXPECT_EQ(BoosterShopRemoteConfig::Apply({speed, pack}, s), 1);
  EXPECT_EQ(speed->price, before) << "a negative price keeps the design's";
  EXPECT_EQ(pack->price, 70);
  OpenBoosterShop();
  auto* row = on<BuyBitsController>("Canvas/PowerShop/BoostersPage/Speed");
  // Written straight into the product, past the configuration's check, so that the row's own
  // refusal is tested. Without it, paying -5 from 100 Bits would leave 105.
  row->boosterProduct->price = -5;
  bits->collectedCoins->SetValue(100);
  EXPECT_FALSE(row->Buy());
  EXPECT_EQ(bits->CollectedCoins(), 100) << "nothing paid out for a negative price";
  EXPECT_EQ(stock("BoosterSpeed"), 0);
  row->boosterProduct->price = before;
}

// The round: with stock, the booster is chosen in planning, used at the launch (one taken, saved) and
// acts for the run; without stock its button cannot be pressed.
TEST_F(Boosters, InTheRoundABoosterIsChosenInPlanningAndUsedAtTheLaunch) {
  // Two speed boosters and one time booster cover both outcomes of a launch: one stock goes from 2
  // to 1, the other runs out and its button goes dead. They are set before Open so the round
  // starts with them.
  get<PowerUpInfoScriptable>("BoosterSpeed")->amountOwned->SetValue(2);
  get<PowerUpInfoScriptable>("BoosterTime")->amountOwned->SetValue(1);
  Open();
  auto* speed = find("Canvas/HUD/Boosters/Speed")->getComponent<BoostController>();
  auto* shield = find("Canvas/HUD/Boosters/Invincible")->getComponent<BoostController>();
  ASSERT_TRUE(speed && shield);
  EXPECT_TRUE(speed->button->interactable);
  EXPECT_FALSE(shield->button->interactable) << "no stock";
  EXPECT_EQ(speed->amountOwned->text, "2");
  speed->UseBoost();  // not chosen: nothing
  EXPECT_EQ(stock("BoosterSpeed"), 2);
  // A click only marks the booster as chosen. The stock is taken at the launch.
  click("Canvas/HUD/Boosters/Speed");
  click("Canvas/HUD/Boosters/Time");
  EXPECT_TRUE(get<BoolVariable>("BoosterSpeedActive")->value);
  EXPECT_TRUE(find("Canvas/HUD/Boosters/Speed/Selected")->activeSelf());
  // Read before the launch adds its ten seconds. The check asks for more than nine, which leaves a
  // second for the clock to run meanwhile.
  const float clock = get<FloatVariable>("RoundTimer")->value;
  drag({270, 720}, {0, 4});
  click("Canvas/HUD/Launch");
  ASSERT_EQ(state(), GameState::Moving);
  EXPECT_EQ(stock("BoosterSpeed"), 1);
  EXPECT_EQ(prefs.getInt("boosterSpeedOwned", -1), 1) << "saved";
  EXPECT_EQ(stock("BoosterTime"), 0);
  EXPECT_GT(get<FloatVariable>("RoundTimer")->value, clock + 9) << "ten seconds more";
  EXPECT_TRUE(get<BoolVariable>("SpeedPowerActive")->value) << "the run is boosted";
  EXPECT_EQ(get<IntVariable>("AmountOfBoostersUsed")->value, 2);
  int popUps = 0;
  engine.forEachEntity([&](Entity& e) {
    if (e.name() == "PickUpTextPopUp" && !e.isDestroyed()) ++popUps;
  });
  EXPECT_EQ(popUps, 2) << "each booster used says so over the creature";
  // Both the effect and the choice end with the run, so the booster left in stock has to be chosen
  // again for the next one.
  runUntilPlanning(400);
  EXPECT_FALSE(get<BoolVariable>("SpeedPowerActive")->value) << "for that run only";
  EXPECT_FALSE(get<BoolVariable>("BoosterSpeedActive")->value);
  EXPECT_FALSE(find("Canvas/HUD/Boosters/Speed/Selected")->activeSelf());
  EXPECT_FALSE(find("Canvas/HUD/Boosters/Time")->getComponent<Button>()->interactable) << "the last one was used";
}

TEST_F(Boosters, OutsidePlanningATapNeitherChoosesNorCallsAndNoStockChoosesNothing) {
  get<PowerUpInfoScriptable>("BoosterSpeed")->amountOwned->SetValue(1);
  Open();
  auto* speed = find("Canvas/HUD/Boosters/Speed")->getComponent<BoostController>();
  auto* shield = find("Canvas/HUD/Boosters/Invincible")->getComponent<BoostController>();
  int clicks = 0;
  get<EventScriptable>("OnClickOnBoost")->actionCallbacks.addPersistent([&] { ++clicks; });
  get<GameStateVariable>("GameState")->SetValue(GameState::Moving);
  speed->ActivateBoost();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(get<BoolVariable>("BoosterSpeedActive")->value);
  get<GameStateVariable>("GameState")->SetValue(GameState::Planning);
  ASSERT_FALSE(shield->OnError.empty()) << "a tap with no stock sounds its error";
  shield->ActivateBoost();
  // The event follows taps made in planning, not successful choices: the tap without stock counts
  // as 1, and the two on the speed booster bring it to 3.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(get<BoolVariable>("BoosterInvincibleActive")->value);
  speed->ActivateBoost();
  speed->ActivateBoost();  // a second tap keeps it chosen
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(get<BoolVariable>("BoosterSpeedActive")->value);
}

// The stock lives in the saved game: bought in one game, it is there in the next game on the same data
// folder, and the pack counted three boosters.
TEST(BoosterStock, BoughtInOneGameItIsThereInTheNextOnTheSameDataFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("dashline-boosters-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  {
    PreferencesStore store;
    ASSERT_TRUE(store.openDefault(dir / "data"));
    // Together the price of one speed booster and the speed pack, so the final balance of 0 shows
    // that each was charged once.
    store.setInt("Bits", 100 + 40);
    ASSERT_TRUE(store.close());
  }
  const fs::path script = dir / "buy.json";
  // The single booster is bought at once, while the pack needs the yes at 3.8. The last click must
  // come before the game's 5 seconds are over. The temporary stream closes at the end of the
  // statement, so the script is complete before a game reads it.
  std::ofstream(script) << R"({"pointer":"mouse","events":[
    {"t":2.0,"type":"click","path":"Canvas/PowersButton"},
    {"t":2.4,"type":"click","path":"Canvas/PowerShop/BoostersTab"},
    {"t":2.8,"type":"click","path":"Canvas/PowerShop/BoostersPage/Speed/Buy"},
    {"t":3.2,"type":"click","path":"Canvas/PowerShop/BoostersPage/SpeedPack/Buy"},
    {"t":3.8,"type":"click","path":"Canvas/AcceptPopUp/Yes"}]})";
  // Plays one whole game on the shared data folder and returns its report. A missing report gives
  // a null value and an unreadable one a discarded value. Neither contains "values", so the
  // caller's ASSERT stops the test.
  auto run = [&](const std::string& input, const fs::path& report) {
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.contentDir = contentDir().string();
    o.scene = "MainMenu";
    o.seconds = 5;
    o.inputFile = input;
    o.reportFile = report.string();
    int code = 0;
    {
      // The inner scope destroys the game before its report is read and before the next game opens
      // the same folder.
      app::Game game(o);
      code = game.run("dashline");
    }
    EXPECT_EQ(code, 0);
    std::ifstream in(report);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  };
  nlohmann::json first = run(script.string(), dir / "first.json");
  ASSERT_TRUE(first.contains("values"));
  EXPECT_EQ(first["values"]["BoosterSpeedOwned"], 4) << "one single and a pack of three";
  nlohmann::json second = run("", dir / "second.json");
  ASSERT_TRUE(second.contains("values"));
  EXPECT_EQ(second["values"]["BoosterSpeedOwned"], 4) << "kept in the saved game";
  EXPECT_EQ(second["values"]["BitsBalance"], 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
