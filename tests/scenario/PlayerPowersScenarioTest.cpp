// Player powers on the real content: the charge's strict threshold (a kill's tenth of a second arms a
// power charged 19.95 s of 20; exactly 20 does not), a zero charge time, and the bomb, which finds at
// most 30 colliders and kills each living unit among them once.
#include "RoundSceneFixture.h"

#include <cmath>
#include <map>

#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/PlayerPowers.h"

namespace dl::test {
namespace {

class PlayerPowers : public RoundScene {
 protected:
  // A handler with the bomb equipped, in a scene of its own.
  PlayerPowerHandler* openHandler() {
    constexpr const char* kScene = R"({"entities": [{"name": "Creature", "components": [
      {"type": "BombPlayerPower", "info": "@PowerBomb", "bombPrefab": "PowerBomb"},
      {"type": "PlayerPowerLoader"},
      {"type": "PlayerPowerHandler", "gameState": "@GameState", "selectedPowerId": "@SelectedPowerId",
       "cooldownProgress": "@PowerCooldownProgress", "isPaused": "@HasLevelStarted"}]}]})";
    get<PlayerPrefIntVariable>("SelectedPowerId")->SetValue(get<PlayerPowersInfoScriptable>("PowerBomb")->id);
    Entity* e = build(kScene);
    frames(1);
    return e ? e->getComponent<PlayerPowerHandler>() : nullptr;
  }
  Entity* build(const std::string& text) {
    Scene& s = engine.createScene("PowersTest" + std::to_string(++scenes));
    std::vector<std::string> errors;
    EXPECT_TRUE(engine.system<SceneLoader>().buildFromText("powers.json", text, s, &errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (Entity* root : s.roots()) engine.place(*root);
    return s.roots().empty() ? nullptr : s.roots().front();
  }
  void setState(GameState g) { get<GameStateVariable>("GameState")->SetValue(g); }
  int scenes = 0;
};

struct Charge {
  const char* what;
  float charged;
  int kills;
  GameState state;
  bool arms;
};

class PlayerPowerCharge : public PlayerPowers, public ::testing::WithParamInterface<Charge> {};

TEST_P(PlayerPowerCharge, ArmsOnlyStrictlyAboveTheChargeTimeAndInPlanning) {
  PlayerPowerHandler* h = openHandler();
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->activatedPower, nullptr);
  ASSERT_FLOAT_EQ(h->activatedPower->GetCooldownTimer(), 20);
  setState(GameState::Planning);
  setState(GetParam().state);
  h->SetCooldownTimer(GetParam().charged);
  for (int i = 0; i < GetParam().kills; ++i) h->OnKill();
  h->ActivatePower();
  EXPECT_EQ(h->powerUsed, GetParam().arms);
  EXPECT_EQ(h->getComponent<BombPlayerPower>()->isPowerActivated, GetParam().arms);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerPowerCharge,
                         ::testing::Values(Charge{"AKillPastTheThreshold", 19.95f, 1, GameState::Planning, true},
                                           Charge{"ExactlyTheChargeTime", 20.0f, 0, GameState::Planning, false},
                                           Charge{"NoKill", 19.95f, 0, GameState::Planning, false},
                                           Charge{"ChargedButMoving", 25.0f, 0, GameState::Moving, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PlayerPowers, ExactlyChargedShowsAFullButtonAndArmDisarmKeepsTheCharge) {
  PlayerPowerHandler* h = openHandler();
  ASSERT_NE(h, nullptr);
  setState(GameState::Planning);
  h->SetCooldownTimer(20.0f);
  EXPECT_FLOAT_EQ(get<FloatVariable>("PowerCooldownProgress")->value, 1.0f);
  h->OnKill();
  h->ActivatePower();
  h->ActivatePower();  // disarmed again: the charge stays
  EXPECT_FALSE(h->powerUsed);
  EXPECT_NEAR(h->cooldownTimer, 20.1f, 1e-4f);
  h->ActivatePower();
  h->DeactivatePowers();  // the run is over: the armed power is spent
  EXPECT_FALSE(h->powerUsed);
  EXPECT_EQ(h->cooldownTimer, 0);
}

TEST_F(PlayerPowers, AZeroChargeTimeIsChargedAtOnceNotDividedBy) {
  get<PlayerPowersInfoScriptable>("PowerBomb")->cooldownTime = 0;
  PlayerPowerHandler* h = openHandler();
  ASSERT_NE(h, nullptr);
  h->SetCooldownTimer(0);
  float p = get<FloatVariable>("PowerCooldownProgress")->value;
  EXPECT_TRUE(std::isfinite(p));
  EXPECT_EQ(p, 1.0f);
}

// `n` units on the "Enemy" layer in a ring of radius 1 around the origin, each alive.
std::string unitsScene(int n) {
  std::string s = R"({"entities": [)";
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * i / n;
    if (i) s += ",";
    s += R"({"name": "U)" + std::to_string(i) + R"(", "tag": "Enemy", "layer": "Enemy", "position": [)" +
         std::to_string(std::cos(a)) + ", " + std::to_string(std::sin(a)) +
         R"(, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Moved"},
            {"type": "CircleCollider2D", "radius": 0.05, "isTrigger": true}, {"type": "DeathController"}]})";
  }
  return s + "]}";
}

int deaths(Scene& s) {
  int n = 0;
  for (Entity* e : s.roots())
    if (auto* d = e->getComponent<DeathController>(); d && d->deathAnnounced()) ++n;
  return n;
}

TEST_F(PlayerPowers, ABombWith31UnitsInRangeKillsTheFirst30Found) {
  Scene& s = engine.createScene("BombRange");
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.system<SceneLoader>().buildFromText("units.json", unitsScene(31), s, &errors));
  for (Entity* root : s.roots()) engine.place(*root);
  frames(2);
  ASSERT_NE(instantiate(std::string("PowerBomb"), {0, 0, 0}, 0), nullptr);
  frames(2);
  EXPECT_EQ(deaths(s), 30);
}

TEST_F(PlayerPowers, ABombKillsAUnitOfTwoCollidersOnceAndPassesOverTheDead) {
  constexpr const char* kUnits = R"({"entities": [
    {"name": "Twin", "tag": "Enemy", "layer": "Enemy", "components": [
      {"type": "Rigidbody2D", "bodyType": "Moved"}, {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
      {"type": "DeathController"}],
     "children": [{"name": "Part", "tag": "Enemy", "layer": "Enemy", "position": [0.3, 0, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true}]}]},
    {"name": "Dead", "tag": "Enemy", "layer": "Enemy", "position": [-0.5, 0, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Moved"}, {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
      {"type": "DeathController", "isAlive": false}]}]})";
  Scene& s = engine.createScene("BombTwin");
  std::vector<std::string> errors;
  ASSERT_TRUE(engine.system<SceneLoader>().buildFromText("twin.json", kUnits, s, &errors));
  for (Entity* root : s.roots()) engine.place(*root);
  frames(2);
  std::map<std::string, int> heard;
  for (Entity* e : s.roots())
    e->getComponent<DeathController>()->OnDieCallbacks.addPersistent([&heard, name = e->name()] { ++heard[name]; });
  ASSERT_NE(instantiate(std::string("PowerBomb"), {0, 0, 0}, 0), nullptr);
  frames(2);
  EXPECT_EQ(heard["Twin"], 1);
  EXPECT_EQ(heard["Dead"], 0);
  EXPECT_EQ(deaths(s), 1) << "the twin died once; the dead stayed as it was";
}

// In the round: charged, the power button arms the bomb in planning; the launch places it at the
// creature, where it kills an enemy beside it; the end of the run spends the charge.
TEST_F(PlayerPowers, InTheRoundTheArmedBombGoesOffAtTheLaunchAndTheRunSpendsIt) {
  Open();
  auto* handler = player->getComponent<PlayerPowerHandler>();
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(handler->activatedPower, nullptr) << "the bomb is equipped by default";
  ASSERT_EQ(state(), GameState::Planning);
  click("Canvas/HUD/Power");
  EXPECT_FALSE(handler->powerUsed) << "not charged yet";
  handler->SetCooldownTimer(20.5f);
  click("Canvas/HUD/Power");
  ASSERT_TRUE(handler->powerUsed);
  Entity* enemy = instantiate(TemplateRef{"DotsuEnemy"}, player->position() + Vec3{1.2f, 0, 0}, 0, nullptr,
                              engine.scene("Round"));
  ASSERT_NE(enemy, nullptr);
  Handle<DeathController> enemyDeath(enemy->getComponent<DeathController>());
  for (int i = 0; i < 200 && !enemyDeath->IsAlive(); ++i) frames(1);
  ASSERT_TRUE(enemyDeath->IsAlive());
  drag({270, 720}, {0, 5});
  click("Canvas/HUD/Launch");
  frames(3);
  EXPECT_TRUE(!enemyDeath.get() || enemyDeath->deathAnnounced()) << "the bomb killed the enemy beside the creature";
  runUntilPlanning(400);
  EXPECT_FALSE(handler->powerUsed);
  EXPECT_LT(handler->cooldownTimer, 1.0f) << "spent: the charge starts again";
}

TEST_F(PlayerPowers, InTheRoundTheArmedTimeStopHoldsTheWorldStillDuringTheRun) {
  prefs.setInt("selectedPowerId", get<PlayerPowersInfoScriptable>("PowerTimeStop")->id);
  get<PlayerPrefIntVariable>("SelectedPowerId")->Load();
  Open();
  auto* handler = player->getComponent<PlayerPowerHandler>();
  ASSERT_NE(handler->activatedPower, nullptr);
  ASSERT_TRUE(handler->getComponent<AddTimePlayerPower>()->CheckID(handler->currentPowerID));
  handler->SetCooldownTimer(20.5f);
  click("Canvas/HUD/Power");
  ASSERT_TRUE(handler->powerUsed);
  drag({270, 720}, {0, 10});
  click("Canvas/HUD/Launch");
  frames(20);
  ASSERT_EQ(state(), GameState::Moving);
  EXPECT_LT(get<FloatVariable>("PlanningSpeedRatio")->value, 0.05f) << "the world stands still";
  runUntilPlanning(400);
  EXPECT_FALSE(get<BoolVariable>("AddTimePowerActive")->value);
  frames(60);
  ASSERT_EQ(state(), GameState::Planning);
  drag({270, 720}, {0, -0.1f});
  drag({270, 720}, {3, 0});
  click("Canvas/HUD/Launch");
  frames(20);
  EXPECT_GT(get<FloatVariable>("PlanningSpeedRatio")->value, 0.3f) << "the next run has the world speeding up again";
}

}  // namespace
}  // namespace dl::test
