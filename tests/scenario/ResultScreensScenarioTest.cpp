// The result screens on the real round and end scenes: the chain of the victory and game-over screens
// in its order (score and high score, the result recorded, experience, its bar, the fillers, the
// leaderboard, the Bits banked last), a revived round paying experience, Bits and the high score once,
// the new-record badge, the buttons the world allows, the counted-up score and the missions' progress.
#include <any>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/RoundFlow/EndOfRound/ResultScreens.h"
#include "game/Objects/RoundFlow/GameManager.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

// What the screen shows and the game has stored at the moment the chain reaches the leaderboard.
struct AtLeaderboard {
  // The numbers start at -1, so a value that was not filled in does not pass for a real score or
  // balance.
  float overall = -1;
  int storedHighScore = -1;
  int expWon = -1;
  std::string gain, kills, combo, progress, missionList;
  // The balance as the leaderboard step sees it. Tests compare it with the balance from before the
  // round to show that banking comes later.
  int bits = -1;
  bool badge = false;
};

// Puts a recorder in the leaderboard's place: when the end screen's chain hands over the round,
// the callback copies stored values and label texts at that instant. Comparing this snapshot with
// the state after the chain shows which steps ran before the leaderboard and which after it. win
// and lose end a round and wait for its end scene, and revive takes a lost round back to planning.
class Results : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    // Selects world 1, whose stored key world1.highScore and asset World1 the tests below change
    // and read.
    prefs.setInt("selectedCreatureID", 1);
    LeaderboardSubmission::setLeaderboardSubmitter(engine, [this](CreatureInformation& w) {
      AtLeaderboard a;
      a.overall = get<FloatVariable>("OverallScore")->value;
      // A world without a high score variable is recorded as -1 instead of being read through
      // null.
      a.storedHighScore = w.highScore ? w.highScore->LatestValue() : -1;
      a.expWon = get<IntVariable>("ExpWon")->value;
      a.gain = text("Canvas/Panel/ExpStrip/Gain");
      a.kills = text("Canvas/Panel/Kills/Value");
      a.combo = text("Canvas/Panel/Combo/Value");
      a.progress = text("Canvas/Panel/Missions/Progress");
      a.missionList = text("Canvas/Panel/Missions/List");
      a.bits = bits();
      Entity* b = engine.findByPath("Canvas/Panel/NewHighScore");
      a.badge = b && b->activeSelf();
      submitted.push_back(a);
      submittedWorlds.push_back(w.ID);
    });
  }
  void TearDown() override {
    // The recorder captured this and writes to the fixture's vectors, so it must not outlive them.
    // It is taken out before the base class takes down the rest.
    LeaderboardSubmission::setLeaderboardSubmitter(engine, {});
    RoundScene::TearDown();
  }

  GameManager* manager() { return find("Round")->getComponent<GameManager>(); }
  CoinManager* wallet() { return get<CoinManager>("BitsWallet"); }
  int bits() { return wallet()->CollectedCoins(); }
  // A missing entity or label gives a marker text, so a comparison fails with a readable value
  // instead of crashing.
  std::string text(const char* path) {
    Entity* e = engine.findByPath(path);
    Label* l = e ? e->getComponent<Label>() : nullptr;
    return l ? l->text : "<none>";
  }
  // Stricter than the activeSelf read for the badge: the parents must be active too. A missing
  // entity counts as not shown.
  bool shown(const char* path) {
    Entity* e = engine.findByPath(path);
    return e && e->activeInHierarchy();
  }
  // Raises the kill event n times without spawning enemies. The player fills both places of the
  // payload, so listeners receive handles to a live entity.
  void kill(int n) {
    for (int i = 0; i < n; ++i)
      get<EventObjectScriptable>("OnEnemyKilled")->Call(std::any(TwoObject{Handle<Entity>(player), Handle<Entity>(player)}));
  }
  // Frames until the named end scene is open (at most 3 s).
  void waitFor(const char* scene) {
    for (int i = 0; i < 150 && !engine.sceneByName(scene).valid(); ++i) frames(1);
    ASSERT_TRUE(engine.sceneByName(scene).valid()) << scene;
    // One more frame after the scene appears, as the tests read the results of its chain right
    // after this returns.
    frames(1);
  }
  void win() {
    manager()->ForceVictory();
    waitFor("Victory");
  }
  void lose() {
    manager()->OnGameOver();
    waitFor("GameOver");
  }
  // The revive as the end screen's chain of bound calls performs it once the ad was watched.
  void revive() {
    // The flag is set first and the event raised last, so whatever answers OnRevive finds the flag
    // set and the end screen gone.
    get<BoolVariable>("HasRevived")->SetValue(true);
    engine.unloadSceneAsync("GameOver");
    frames(2);
    get<EventObjectScriptable>("OnRevive")->Call(std::any{});
    frames(5);
    ASSERT_EQ(state(), GameState::Planning);
  }

  // One entry per hand-over, in order: after a revive, index 0 is the first end screen and index 1
  // the second. submittedWorlds grows in step with it.
  std::vector<AtLeaderboard> submitted;
  std::vector<int> submittedWorlds;
};

TEST_F(Results, AWonRoundRunsTheVictoryChainInOrder) {
  prefs.setInt("world1.highScore", 100);
  Open();
  const int before = bits();
  // Temporary Bits stay out of the balance until the end screen banks them, so bits() reads the
  // old value until then and before + 12 afterwards.
  wallet()->AddTempCoins(12);
  kill(6);
  get<FloatVariable>("CurrentCombo")->SetValue(3);   // the combo mission's goal
  get<IntVariable>("ComboMax")->SetValue(3);
  get<FloatVariable>("CurrentScore")->SetValue(320);  // the score mission's (300)
  win();

  ASSERT_EQ(submitted.size(), 1u) << "the leaderboard is handed the round once";
  const AtLeaderboard& at = submitted[0];
  EXPECT_EQ(submittedWorlds[0], 1);
  // Before the leaderboard: the score and the record, the experience and its bar, the fillers.
  EXPECT_FLOAT_EQ(at.overall, 320);
  EXPECT_EQ(at.storedHighScore, 320);
  EXPECT_TRUE(at.badge);
  EXPECT_EQ(at.expWon, 320);
  EXPECT_EQ(at.gain, "+ 320xp");
  EXPECT_EQ(at.kills, "6");
  EXPECT_EQ(at.combo, "x3");
  // Two of three: a combo of 3 and a score of 320 reach their goals, while 6 kills fall short of
  // 25.
  EXPECT_EQ(at.progress, "2 / 3");
  EXPECT_NE(at.missionList.find("Score 300 points in a round  NEW!"), std::string::npos) << at.missionList;
  EXPECT_NE(at.missionList.find("Kill 25 enemies  6 / 25"), std::string::npos) << at.missionList;
  // After it: the round's Bits banked.
  EXPECT_EQ(at.bits, before) << "the Bits are banked after everything else";
  EXPECT_EQ(bits(), before + 12);
  EXPECT_TRUE(get<BoolVariable>("HasBeatHighscore")->value);
  EXPECT_EQ(text("Canvas/Panel/Bits/Value"), "12");
  EXPECT_TRUE(shown("Canvas/Panel/Buttons/Retry"));
  EXPECT_TRUE(shown("Canvas/Panel/Buttons/Menu"));
  EXPECT_TRUE(shown("Canvas/Panel/Buttons/Continue"));

  // The score counts up to the overall score: the last 200 points, one per frame.
  std::string last = text("Canvas/Panel/ScoreValue");
  // For 320 the count runs from 121 to 320. The first reading depends on how many frames have
  // already passed, so it is only bounded: at least 120 and not yet 320.
  EXPECT_LT(std::stoi(last), 320);
  EXPECT_GE(std::stoi(last), 120);
  // At most 199 steps are left, so 220 frames are enough to reach the end.
  frames(220);
  EXPECT_EQ(text("Canvas/Panel/ScoreValue"), "320");
}

TEST_F(Results, ALostRoundShowsItsReasonAndARevivedRoundPaysOnce) {
  Open();
  const int bitsBefore = bits();
  const float expBefore = get<PlayerInformationScriptable>("PlayerInformation")->StoredTotalExp();
  wallet()->AddTempCoins(5);
  get<FloatVariable>("CurrentScore")->SetValue(120);
  lose();
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0].expWon, 120);
  EXPECT_EQ(submitted[0].storedHighScore, 120) << "a lost round keeps its high score too";
  EXPECT_TRUE(submitted[0].badge);
  EXPECT_EQ(submitted[0].bits, bitsBefore);
  EXPECT_EQ(bits(), bitsBefore + 5);
  // No frames are run for a count here: the game-over screen must show the full score as soon as
  // it is open.
  EXPECT_EQ(text("Canvas/Panel/ScoreValue"), "120");
  EXPECT_TRUE(shown("Canvas/Panel/EndReason/Death")) << "lives, not the clock, ended it";
  EXPECT_FALSE(shown("Canvas/Panel/EndReason/Time"));
  EXPECT_EQ(text("Canvas/Panel/Missions/Progress"), "0 / 3");

  revive();
  wallet()->AddTempCoins(3);
  get<FloatVariable>("CurrentScore")->SetValue(300);
  win();
  ASSERT_EQ(submitted.size(), 2u);
  // The score goes on from the first ending: 300 in total less the 120 already paid leaves 180.
  EXPECT_EQ(submitted[1].expWon, 180) << "only what the first screen did not pay";
  EXPECT_EQ(get<IntVariable>("ExpPaidThisRound")->value, 300);
  EXPECT_EQ(submitted[1].storedHighScore, 300);
  // The 5 Bits of the first ending are in the balance by now, while the 3 collected after the
  // revive are still outside it. Banking them gives bitsBefore + 8.
  EXPECT_EQ(submitted[1].bits, bitsBefore + 5);
  EXPECT_EQ(bits(), bitsBefore + 8) << "each collected Bit banked once";
  // The profile got the round's 300 once (ranks may have taken some of it; the total counts it all).
  auto* profile = get<PlayerInformationScriptable>("PlayerInformation");
  float gained = profile->StoredTotalExp() - expBefore;
  // Adds back what each rank cost: at rank 2, the requirements of levels 0 and 1. The loop starts
  // at 0, so the sum is right only for a profile that began at rank 0.
  for (int r = 0; r < profile->StoredRank(); ++r) gained += static_cast<float>(profile->GetExpReqForLevel(r));
  EXPECT_FLOAT_EQ(gained, 300);
}

// stored is the high score before the round and kept the one expected after it. Both are whole
// numbers, while the round's score is a float.
struct RecordCase {
  const char* name;
  int stored;
  float score;
  bool record;
  int kept;
};

// Each case runs as a test of its own with a fresh SetUp, so no record carries over from one case
// to the next.
class ResultsRecord : public Results, public ::testing::WithParamInterface<RecordCase> {};

// The score is cut to a whole number before it is compared: 250.9 becomes 250, which only equals a
// stored 250 and so is no record.
TEST_P(ResultsRecord, TheBadgeShowsOnlyAHigherWholeScore) {
  const RecordCase& c = GetParam();
  prefs.setInt("world1.highScore", c.stored);
  Open();
  get<FloatVariable>("CurrentScore")->SetValue(c.score);
  win();
  EXPECT_EQ(shown("Canvas/Panel/NewHighScore"), c.record);
  EXPECT_EQ(get<BoolVariable>("HasBeatHighscore")->value, c.record);
  EXPECT_EQ(prefs.getInt("world1.highScore", -1), c.kept);
}

// The function at the end names each test after its case, so the names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Results, ResultsRecord,
                         ::testing::Values(RecordCase{"FirstScore", 0, 250, true, 250},
                                           RecordCase{"Higher", 249, 250, true, 250},
                                           RecordCase{"Equal", 250, 250.9f, false, 250},
                                           RecordCase{"Lower", 400, 250, false, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, TheButtonsFollowTheWorldsFlags) {
  struct Case { bool restart, menu, retryShown, menuShown; };
  // Each button follows its own flag except when both are off: Menu is then shown all the same, so
  // the player can still leave the screen.
  for (const Case& c : {Case{true, true, true, true}, Case{false, true, false, true}, Case{true, false, true, false},
                        Case{false, false, false, true}}) {
    auto* world = get<CreatureInformation>("World1");
    // Both flags are written in each pass, since the asset keeps the values of the pass before.
    // They are set before the round opens, so its end screens find them.
    world->canRestartLevel = c.restart;
    world->canReturnToMenu = c.menu;
    Open();
    get<FloatVariable>("CurrentScore")->SetValue(50);
    win();
    EXPECT_EQ(shown("Canvas/Panel/Buttons/Retry"), c.retryShown) << c.restart << c.menu;
    EXPECT_EQ(shown("Canvas/Panel/Buttons/Menu"), c.menuShown) << c.restart << c.menu << " (never no way out)";
    EXPECT_TRUE(shown("Canvas/Panel/Buttons/Continue")) << "the first world goes on to the second";
    // The old end scene has to go before the next round, or shown could find its buttons instead
    // of the new ones.
    engine.unloadSceneAsync("Victory");
    frames(2);
    Open();
    lose();
    EXPECT_EQ(shown("Canvas/Panel/Buttons/Retry"), c.retryShown) << "game over " << c.restart << c.menu;
    EXPECT_EQ(shown("Canvas/Panel/Buttons/Menu"), c.menuShown) << "game over " << c.restart << c.menu;
    engine.unloadSceneAsync("GameOver");
    frames(2);
  }
}

TEST_F(Results, TheScoreCounterCountsTheLastTwoHundredPointsOnePerFrame) {
  // frames is the number of texts seen, the first one included, so a score that does not count has
  // 1.
  struct Case { float score; std::string first, last; int frames; };
  Entity* e = engine.createScene("Counter").createEntity("Score");
  e->addComponent<Label>();
  auto* counter = e->addComponent<LocalizedFormattedScoreIncrementor>();
  engine.place(*e);
  // 1234.9 is cut to 1234 and starts at 1234 - 199 = 1035, which makes 200 texts; 150 is shorter
  // than that span and starts at 1. Zero and negative scores show one text and do not count. 3e9
  // is held at 2147483647, the largest 32-bit int, and starts 199 below it.
  for (const Case& c : {Case{1234.9f, "1035", "1234", 200}, Case{150, "1", "150", 150}, Case{0, "0", "0", 1},
                        Case{-5, "-5", "-5", 1}, Case{3e9f, "2147483448", "2147483647", 200}}) {
    counter->ShowScore(c.score);  // shows its first value at once, then one more per frame
    std::vector<std::string> seen{e->getComponent<Label>()->text};
    // The limit is twice the longest count, so a counter that does not stop fails the checks
    // instead of hanging the test.
    for (int i = 0; i < 400 && counter->isCounting(); ++i) {
      frames(1);
      seen.push_back(e->getComponent<Label>()->text);
    }
    EXPECT_EQ(seen.front(), c.first) << c.score;
    EXPECT_EQ(seen.back(), c.last) << c.score;
    EXPECT_EQ(static_cast<int>(seen.size()), c.frames) << c.score;
    EXPECT_FALSE(counter->isCounting());
  }
}

TEST_F(Results, TheMenuShowsTheSelectedWorldsHighScore) {
  Open();
  get<FloatVariable>("CurrentScore")->SetValue(320);
  win();
  ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
  frames(3);
  EXPECT_EQ(text("Canvas/LevelSelect/Page/Best"), "BEST 320");
  // The text has to follow the selection while the menu stays open. World 2 has no stored score,
  // which reads as 0.
  CreatureSelectorHandler::instance()->SetSelectedCreature(2);
  frames(1);
  EXPECT_EQ(text("Canvas/LevelSelect/Page/Best"), "BEST 0") << "the other world's own";
}

TEST_F(Results, AWorldThatGoesOnToTheMenuOffersNoSecondMenuButton) {
  struct Case { bool toMenu; bool hasNext; bool continueShown; };
  // Continue is shown only if there is a next world and the world does not go on to the menu.
  // Going to the menu would repeat the Menu button, and without a next world there is nowhere to
  // continue to.
  for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
    auto* world = get<CreatureInformation>("World1");
    world->continueToMenu = c.toMenu;
    world->afterCreature = c.hasNext ? get<CreatureInformation>("World2") : nullptr;
    Open();
    get<FloatVariable>("CurrentScore")->SetValue(50);
    win();
    EXPECT_EQ(shown("Canvas/Panel/Buttons/Continue"), c.continueShown) << c.toMenu << c.hasNext;
    EXPECT_TRUE(shown("Canvas/Panel/Buttons/Menu"));
    engine.unloadSceneAsync("Victory");
    frames(2);
  }
}

}  // namespace
}  // namespace dl::test
