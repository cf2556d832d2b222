// The real round of the first world played headless: the world's arena and its flow spawn enemies
// after the countdown, dashes kill them for points and pop-ups, one run through several builds a
// combo, and the end screen shows the score, keeps a new high score and banks the round's Bits once.
#include "RoundSceneFixture.h"

#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"
#include "game/Objects/RoundFlow/GameManager.h"
#include "game/Objects/WaveSystem/LevelLoader.h"
#include "engine/ui/Label.h"

namespace dl::test {
namespace {

constexpr Vec2 kPress{270, 720};  // world (0, -4.8): clear of every HUD control

class ArenaRound : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    prefs.setInt("selectedCreatureID", 1);
  }

  std::vector<Entity*> enemies() {
    std::vector<Entity*> out;
    for (Entity* e : engine.findAllWithTag("Enemy"))
      if (!e->isDestroyed() && e->activeInHierarchy() && !placedByPickUps(e)) out.push_back(e);
    return out;
  }
  // The coin carrier and the pick-ups are struck like enemies but are not the flow's.
  static bool placedByPickUps(const Entity* e) {
    return e->parent() && e->parent()->name() == "PickUps";
  }
  // Places an extra enemy in the round, beside the flow's own (it appears before it can be struck).
  Entity* placeEnemy(const char* kind, Vec3 at) {
    Entity* e = instantiate(TemplateRef{kind}, at, 0, nullptr, engine.scene("Round"));
    EXPECT_NE(e, nullptr) << kind;
    return e;
  }
  void waitAlive(const std::vector<Entity*>& units) {
    for (int n = 0; n < 100; ++n) {
      bool all = true;
      for (Entity* e : units)
        if (auto* d = e->getComponent<DeathController>(); d && !d->isAlive) all = false;
      if (all) return;
      frames(1);
    }
    ADD_FAILURE() << "enemies never became alive";
  }
  // One straight dash up from the creature's start, run to its end.
  void dashUp(float length, const std::vector<std::pair<Entity*, Vec3>>& putOnPath) {
    ASSERT_EQ(state(), GameState::Planning);
    drag(kPress, {0, length});
    for (auto& [e, at] : putOnPath) e->setPosition(at);
    click("Canvas/HUD/Launch");
    ASSERT_EQ(state(), GameState::Moving);
    EXPECT_GT(runUntilPlanning(), 0);
  }
  GameManager* gameManager() { return find("Round")->getComponent<GameManager>(); }
  Entity* endScreenEntity(const char* scene, const std::string& path) {
    Scene* s = engine.scene(scene);
    if (!s) return nullptr;
    const size_t slash = path.find('/');
    for (Entity* root : s->roots())
      if (root->name() == path.substr(0, slash))
        return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
  }
  void endRound() {
    gameManager()->OnGameOver();
    seconds(3);
    ASSERT_TRUE(engine.sceneByName("GameOver").valid());
  }
  float score() { return get<FloatVariable>("CurrentScore")->value; }
};

TEST_F(ArenaRound, TheWorldsArenaSpawnsItsFirstWaveAfterTheCountdown) {
  ASSERT_TRUE(engine.loadSceneNow("Round", LoadMode::Single));
  auto* loader = engine.findComponent<LevelLoader>();
  ASSERT_NE(loader, nullptr);
  frames(2);
  ASSERT_NE(loader->placedLevel(), nullptr);
  EXPECT_EQ(loader->placedLevel()->name(), "Arena1");
  ASSERT_NE(engine.findWithTag("SpawnPositions"), nullptr);
  seconds(3);
  EXPECT_TRUE(enemies().empty()) << "nothing enters before the countdown is over";
  seconds(kCountdown - 3 + 1);
  ASSERT_EQ(enemies().size(), 2u) << "the first wave is two Dotsu";
  for (Entity* e : enemies()) EXPECT_EQ(e->name(), "DotsuEnemy");
}

struct LayoutCase {
  int world;
  const char* arena;
  size_t blocks;
  size_t spikeStrips;  // the round's own two and the arena's extra ones
  std::vector<const char*> patrols;  // movement kinds an arena adds once the countdown is over
};

class ArenaLayout : public ArenaRound, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ArenaLayout, EachWorldPlacesItsOwnArenaAndItsFlowStarts) {
  prefs.setInt("selectedCreatureID", GetParam().world);
  Open();
  auto* loader = engine.findComponent<LevelLoader>();
  ASSERT_NE(loader->placedLevel(), nullptr);
  EXPECT_EQ(loader->placedLevel()->name(), GetParam().arena);
  EXPECT_EQ(engine.findAllWithTag("Block").size(), GetParam().blocks);
  size_t spikes = 0;
  engine.forEachEntity([&](Entity& e) { spikes += e.name().rfind("Spikes", 0) == 0 ? 1 : 0; });
  EXPECT_EQ(spikes, GetParam().spikeStrips);
  seconds(1);
  EXPECT_FALSE(enemies().empty());
  for (const char* kind : GetParam().patrols) {
    bool found = false;
    for (Entity* e : enemies()) found = found || e->name() == kind;
    EXPECT_TRUE(found) << kind << " patrols the arena";
  }
  for (Entity* e : enemies())
    for (Entity* b : engine.findAllWithTag("Block"))
      EXPECT_GT((e->position() - b->position()).length(), 0.5f) << "an enemy spawned inside a block";
}

INSTANTIATE_TEST_SUITE_P(ArenaRound, ArenaLayout,
                         ::testing::Values(LayoutCase{1, "Arena1", 0, 2, {}},
                                           LayoutCase{2, "Arena2", 2, 3, {"ZigZagEnemy", "QuarterTurnEnemy"}},
                                           LayoutCase{3, "Arena3", 3, 4, {"SeekingEnemy", "DashEnemy"}}),
                         [](const auto& info) { return std::string(info.param.arena); });

TEST_F(ArenaRound, DashThroughAnEnemyKillsItScoresItAndPopsItsPoints) {
  Open();
  seconds(1);
  std::vector<Entity*> flow = enemies();
  ASSERT_EQ(flow.size(), 2u);
  waitAlive(flow);
  Handle<Entity> target(flow[0]);
  flow[1]->setPosition({-4, 5, 0});  // the other one out of the way
  dashUp(5, {{flow[0], {0, -2, 0}}});
  EXPECT_EQ(target.get(), nullptr) << "the struck enemy dies";
  EXPECT_FLOAT_EQ(score(), 10) << "a Dotsu is worth 10 with no combo";
  EXPECT_FLOAT_EQ(get<FloatVariable>("NumberOfEnemiesKilled")->value, 1);
  bool popUp = false;
  for (Entity* root : engine.scene("Round")->roots())
    if (auto* label = root->getComponent<WorldLabel>(); label && root->name() == "EnemyScorePopup")
      popUp = popUp || label->text == "10";
  EXPECT_TRUE(popUp) << "the enemy's points rise where it died";
  frames(10);
  ASSERT_EQ(enemies().size(), 1u) << "the first wave waits for its second kill";
  const Vec3 here = player->position();  // the next dash starts where the first one ended
  dashUp(4, {{enemies()[0], {here.x, here.y + 2, 0}}});
  frames(10);
  EXPECT_EQ(enemies().size(), 3u) << "the flow moves on to its second wave";
}

TEST_F(ArenaRound, OneRunThroughThreeEnemiesBuildsAComboAndEarnsAnExtraStep) {
  Open();
  seconds(1);
  std::vector<Entity*> line = {placeEnemy("DotsuEnemy", {3, -7, 0}), placeEnemy("DotsuEnemy", {-3, -7, 0})};
  ASSERT_EQ(enemies().size(), 4u);
  for (Entity* e : enemies())
    if (e != line[0] && e != line[1] && line.size() < 3) line.push_back(e);  // one of the flow's Dotsu, struck last
    else if (e != line[0] && e != line[1]) e->setPosition({-4, 5, 0});        // the other out of the way
  waitAlive(line);
  std::vector<Handle<Entity>> struck(line.begin(), line.end());
  const float before = score();
  dashUp(4, {{line[0], {0, -3, 0}}, {line[1], {0, -2.2f, 0}}, {line[2], {0, -1.4f, 0}}});
  for (auto& h : struck) EXPECT_EQ(h.get(), nullptr) << "every enemy on the path dies";
  // Each kill is scored with the combo as it stood: 10 x 1 + 10 x 2 + 10 x 3.
  EXPECT_FLOAT_EQ(score() - before, 60);
  EXPECT_EQ(get<IntVariable>("ComboMax")->value, 3);
  EXPECT_FLOAT_EQ(get<FloatVariable>("CurrentCombo")->value, 0) << "the change into Planning clears it";
  EXPECT_FLOAT_EQ(get<FloatVariable>("NmbrOfExtraSteps")->value, 1);
  // The combo pop-ups come from the scoring entity's pool; the latest one says X3.
  Entity* scoring = find("Scoring");
  ASSERT_NE(scoring, nullptr);
  bool x3 = false;
  for (Entity* c : scoring->children())
    if (auto* label = c->getComponentInChildren<WorldLabel>(); label && c->activeSelf()) x3 = x3 || label->text == "X3";
  EXPECT_TRUE(x3);
  // The extra step is stamina for one more dash in this planning phase, on top of the refill.
  auto* planner = find("Player")->getComponent<PlayerLineDragPathing>();
  ASSERT_NE(planner, nullptr);
  const float base = planner->PlayerStamina();
  frames(1);
  EXPECT_NEAR(get<FloatVariable>("RemainingStamina")->value, base * 1.35f, 1e-3f);
  EXPECT_NEAR(get<FloatVariable>("LiveStamina")->value, base * 1.35f, 1e-3f);
  bool notice = false;
  for (Entity* root : engine.scene("Round")->roots())
    if (auto* label = root->getComponent<WorldLabel>(); label && root->name() == "ExtraStepNotice")
      notice = notice || label->text == "+1 DASH";
  EXPECT_TRUE(notice) << "a notice rises from the creature";
  // A run with no combo earns nothing: the next planning phase starts from the plain stamina.
  dashUp(2, {});
  EXPECT_FLOAT_EQ(get<FloatVariable>("NmbrOfExtraSteps")->value, 0);
  frames(1);
  EXPECT_NEAR(get<FloatVariable>("RemainingStamina")->value, base, 1e-3f);
}

struct EndCase {
  const char* name;
  int storedHighScore;
  bool newRecord;
};

class ArenaRoundEnd : public ArenaRound, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ArenaRoundEnd, EndScreenShowsTheScoreAndKeepsOnlyABetterHighScore) {
  prefs.setInt("world1.highScore", GetParam().storedHighScore);
  Open();
  seconds(1);
  std::vector<Entity*> flow = enemies();
  ASSERT_EQ(flow.size(), 2u);
  waitAlive(flow);
  flow[1]->setPosition({-4, 5, 0});  // only the first is struck
  dashUp(5, {{flow[0], {0, -2, 0}}});
  ASSERT_FLOAT_EQ(score(), 10);
  endRound();
  frames(2);
  EXPECT_FLOAT_EQ(get<FloatVariable>("OverallScore")->value, 10);
  Entity* value = endScreenEntity("GameOver", "Canvas/Panel/ScoreValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->getComponent<Label>()->text, "10");
  Entity* badge = endScreenEntity("GameOver", "Canvas/Panel/NewHighScore");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->activeSelf(), GetParam().newRecord);
  EXPECT_EQ(get<BoolVariable>("HasBeatHighscore")->value, GetParam().newRecord);
  EXPECT_EQ(prefs.getInt("world1.highScore", -1), GetParam().newRecord ? 10 : GetParam().storedHighScore);
}

INSTANTIATE_TEST_SUITE_P(ArenaRound, ArenaRoundEnd,
                         ::testing::Values(EndCase{"FirstRecord", 0, true}, EndCase{"EqualIsNoRecord", 10, false},
                                           EndCase{"BetterStoredStays", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaRound, TheRoundsBitsAreBankedOnceAcrossAReviveAndASecondEnd) {
  Open();
  get<PlayerPrefIntVariable>("BitsBalance")->SetValue(40);
  auto* wallet = get<CoinManager>("BitsWallet");
  EXPECT_EQ(get<IntVariable>("BitsCollectedThisRound")->value, 0) << "the round opened a fresh collection";
  wallet->AddTempCoins(5);
  EXPECT_EQ(prefs.getInt("Bits", -1), 40) << "nothing is banked during the round";
  endRound();
  EXPECT_EQ(prefs.getInt("Bits", -1), 45);
  // Revive: the screen closes, the round goes on, collects 2 more and ends again.
  engine.unloadSceneAsync("GameOver");
  frames(2);
  get<EventObjectScriptable>("OnRevive")->Call(std::any{});
  frames(5);
  ASSERT_NE(state(), GameState::GameOver);
  wallet->AddTempCoins(2);
  endRound();
  EXPECT_EQ(prefs.getInt("Bits", -1), 47) << "each collected Bit is banked exactly once";
}

}  // namespace
}  // namespace dl::test
