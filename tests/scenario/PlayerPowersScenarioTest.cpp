// Player powers on the real content: the charge's strict threshold (a kill's tenth of a second arms a
// power charged 19.95 s of 20; exactly 20 does not), a zero charge time, and the bomb, which finds at
// most 30 colliders and kills each living unit among them once.
#include "RoundSceneFixture.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "engine/physics/components/Colliders.h"
#include "engine/ui/Image.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Enemies/Movement/EnemyMovementController.h"
#include "game/Objects/PowerUps/BatManPower.h"
#include "game/Objects/PowerUps/BlackHolePower.h"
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
  // Equips the power of that asset before the round opens.
  void equip(const char* powerAsset) {
    prefs.setInt("selectedPowerId", get<PlayerPowersInfoScriptable>(powerAsset)->id);
    get<PlayerPrefIntVariable>("SelectedPowerId")->Load();
  }
  // Opens the round with the power equipped and arms it, charged, in the first planning phase.
  PlayerPowerHandler* openArmed(const char* powerAsset) {
    equip(powerAsset);
    Open();
    auto* h = player ? player->getComponent<PlayerPowerHandler>() : nullptr;
    if (!h || !h->activatedPower) return nullptr;
    h->SetCooldownTimer(h->activatedPower->GetCooldownTimer() + 0.5f);
    click("Canvas/HUD/Power");
    return h->powerUsed ? h : nullptr;
  }
  Entity* spawn(const char* kind, Vec3 offset, float rotation = 0) {
    return instantiate(TemplateRef{kind}, player->position() + offset, rotation, nullptr, engine.scene("Round"));
  }
  // Frames until every unit given has appeared (is alive), at most `limit`.
  void untilAlive(std::initializer_list<DeathController*> units, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      bool all = true;
      for (DeathController* d : units) all = all && d->IsAlive();
      if (all) return;
      frames(1);
    }
  }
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

// Invincibility armed: the creature strikes through a shield facing it and runs on; unarmed, the same
// shield makes it crash and the enemy lives.
TEST_F(PlayerPowers, InTheRoundArmedInvincibilityStrikesThroughAShield) {
  for (bool armed : {true, false}) {
    SCOPED_TRACE(armed ? "armed" : "not armed");
    equip("PowerInvincible");
    Open();
    auto* h = player->getComponent<PlayerPowerHandler>();
    ASSERT_TRUE(h->activatedPower && h->getComponent<PlayerInvinciblePower>()->CheckID(h->currentPowerID));
    if (armed) {
      h->SetCooldownTimer(20.5f);
      click("Canvas/HUD/Power");
      ASSERT_TRUE(h->powerUsed);
      EXPECT_TRUE(get<BoolVariable>("InvinciblePlayerPowerActive")->value);
      EXPECT_TRUE(find("Player/ShieldAura/Ring")->activeSelf()) << "the shield ring shows";
    }
    Entity* shielded = spawn("DuotsuEnemy", {2.2f, 0, 0}, 180);  // its shield faces the creature
    ASSERT_NE(shielded, nullptr);
    Handle<DeathController> d(shielded->getComponent<DeathController>());
    untilAlive({d.get()});
    ASSERT_TRUE(d->IsAlive());
    const int livesBefore = lives();
    drag({270, 700}, {4, 0});
    click("Canvas/HUD/Launch");
    bool crashed = false;
    for (int i = 0; i < 200 && state() == GameState::Moving; ++i) {
      frames(1);
      crashed = crashed || collision->hasCrashed;
    }
    if (armed) {
      EXPECT_FALSE(crashed);
      EXPECT_TRUE(!d.get() || !d->IsAlive()) << "struck through its shield";
      EXPECT_EQ(lives(), livesBefore);
      EXPECT_FALSE(get<BoolVariable>("InvinciblePlayerPowerActive")->value) << "spent at the end of the run";
      EXPECT_FALSE(find("Player/ShieldAura/Ring")->activeSelf());
    } else {
      EXPECT_TRUE(crashed);
      ASSERT_NE(d.get(), nullptr);
      EXPECT_TRUE(d->IsAlive());
    }
  }
}

// Speed-up armed: the run goes faster than the same dash unarmed.
TEST_F(PlayerPowers, InTheRoundArmedSpeedUpRunsTheDashFaster) {
  int framesTaken[2] = {0, 0};
  for (int armed = 0; armed < 2; ++armed) {
    SCOPED_TRACE(armed ? "armed" : "not armed");
    equip("PowerSpeedUp");
    Open();
    auto* h = player->getComponent<PlayerPowerHandler>();
    if (armed) {
      h->SetCooldownTimer(20.5f);
      click("Canvas/HUD/Power");
      ASSERT_TRUE(h->powerUsed);
    }
    drag({270, 720}, {0, 4});
    click("Canvas/HUD/Launch");
    ASSERT_EQ(state(), GameState::Moving);
    if (armed) {
      EXPECT_TRUE(find("Player/SpeedAura/Streaks")->activeSelf());
    }
    framesTaken[armed] = runUntilPlanning(400);
  }
  EXPECT_LT(framesTaken[1], framesTaken[0]);
}

// Black hole armed: the run's start catches the enemy beside the creature and drags it behind; the
// run's end opens the hole, which kills it as the creature's kill, then closes.
TEST_F(PlayerPowers, InTheRoundTheBlackHolePullsEnemiesInAndKillsThem) {
  PlayerPowerHandler* h = openArmed("PowerBlackHole");
  ASSERT_NE(h, nullptr);
  auto* hole = player->getComponent<BlackHolePower>();
  ASSERT_TRUE(hole->powerIsActive);
  auto* tint = find("Canvas/PowerTint")->getComponent<PlayerpowerBackground>();
  seconds(0.5f);
  EXPECT_TRUE(tint->powerActive) << "armed: the screen takes the power's colour";
  EXPECT_NEAR(tint->background->color.r, get<PlayerPowersInfoScriptable>("PowerBlackHole")->backgroundColor.r, 0.02f);
  Entity* beside = spawn("DotsuEnemy", {1.4f, 0.3f, 0});
  ASSERT_NE(beside, nullptr);
  Handle<DeathController> d(beside->getComponent<DeathController>());
  untilAlive({d.get()});
  const float killsBefore = get<FloatVariable>("NumberOfEnemiesKilled")->value;
  drag({270, 720}, {0, 5});
  click("Canvas/HUD/Launch");
  ASSERT_TRUE(hole->pullEnemiesIn);
  const float start = (beside->position() - hole->PullPoint()).length();
  float nearest = start;
  for (int i = 0; i < 400 && state() == GameState::Moving; ++i) {
    frames(1);
    if (d.get() && d->IsAlive()) nearest = std::min(nearest, (beside->position() - hole->PullPoint()).length());
  }
  EXPECT_LT(nearest, 0.25f * start) << "dragged towards the point behind the creature";
  EXPECT_TRUE(hole->isBlackHoleActive || hole->killed > 0);
  EXPECT_TRUE(find("Player/BlackHole")->activeSelf() || hole->killed > 0) << "the hole shows";
  for (int i = 0; i < 120 && hole->isBlackHoleActive; ++i) frames(1);
  EXPECT_FALSE(hole->isBlackHoleActive) << "the hole closes";
  EXPECT_FALSE(find("Player/BlackHole")->activeSelf());
  EXPECT_TRUE(!d.get() || d->deathAnnounced());
  EXPECT_GE(hole->killed, 1);
  EXPECT_GT(get<FloatVariable>("NumberOfEnemiesKilled")->value, killsBefore) << "a kill of the creature's";
  EXPECT_FALSE(h->powerUsed) << "spent";
  EXPECT_FALSE(tint->powerActive) << "and the colour goes with it";
}

// The ball: armed, the struck enemy flies on as a ball that destroys the enemy beyond it (no score) and
// is spent, once, at the wall.
TEST_F(PlayerPowers, InTheRoundTheBallKillsWhatItPassesAndIsSpentAtTheWall) {
  PlayerPowerHandler* h = openArmed("PowerBall");
  ASSERT_NE(h, nullptr);
  Entity* first = spawn("DotsuEnemy", {0, 1.3f, 0}, 90);
  Entity* beyond = spawn("DotsuEnemy", {0, 3.6f, 0}, 90);
  ASSERT_TRUE(first && beyond);
  Handle<DeathController> d1(first->getComponent<DeathController>()), d2(beyond->getComponent<DeathController>());
  untilAlive({d1.get(), d2.get()});
  drag({270, 720}, {0, 1.6f});
  click("Canvas/HUD/Launch");
  auto* power = player->getComponent<BatManPower>();
  Handle<BatManHitMovementController> ball;
  for (int i = 0; i < 200 && !ball.get(); ++i) {
    frames(1);
    ball.reset(engine.findComponent<BatManHitMovementController>());
  }
  ASSERT_NE(ball.get(), nullptr) << "the strike launched a ball";
  EXPECT_EQ(power->launched, 1);
  EXPECT_TRUE(!d1.get() || !d1->entity().activeSelf()) << "the struck enemy rides inside the ball";
  int spentEffects = 0;
  // Slowed with the world while the player plans: it reaches the wall in its own time.
  for (int i = 0; i < 1500 && ball.get(); ++i) frames(1);
  EXPECT_EQ(ball.get(), nullptr) << "spent at the wall";
  engine.forEachEntity([&](Entity& e) {
    if (e.name() == "PowerBallSpent" && !e.isDestroyed()) ++spentEffects;
  });
  EXPECT_EQ(spentEffects, 1);
  EXPECT_TRUE(!d2.get() || d2->deathAnnounced()) << "the ball destroyed the enemy beyond";
}

// A ball that meets two walls in one cast (a corner) is spent once: one effect, its carried enemy put back
// once; a ball that meets nothing is spent when its lifetime is over.
TEST_F(PlayerPowers, ABallIsSpentOnceInACornerAndAtTheEndOfItsLifetime) {
  Open();
  auto countSpent = [&] {
    int n = 0;
    engine.forEachEntity([&](Entity& e) {
      if (e.name() == "PowerBallSpent" && !e.isDestroyed()) ++n;
    });
    return n;
  };
  // The round's right wall stands at x = 5 and its top wall at y = 6.5: the ball's cast towards the
  // corner reaches both.
  Entity* ball = instantiate(TemplateRef{"PowerBall"}, {4.4f, 5.9f, 0}, 0, nullptr, engine.scene("Round"));
  ASSERT_NE(ball, nullptr);
  auto* m = ball->getComponent<BatManHitMovementController>();
  m->castRadius = 0.5f;
  m->InitBatMan({1, 1, 0}, nullptr);
  Handle<BatManHitMovementController> h(m);
  frames(2);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_EQ(countSpent(), 1);
  frames(60);
  Entity* lone = instantiate(TemplateRef{"PowerBall"}, {0, 0, 0}, 0, nullptr, engine.scene("Round"));
  auto* lm = lone->getComponent<BatManHitMovementController>();
  lm->speed = 0;  // it never reaches a wall
  lm->maxLifetime = 0.2f;  // of world time: slowed while the player plans
  lm->InitBatMan({1, 0, 0}, nullptr);
  Handle<BatManHitMovementController> lh(lm);
  for (int i = 0; i < 600 && lh.get(); ++i) frames(1);
  EXPECT_EQ(lh.get(), nullptr) << "spent when its lifetime ran out";
}

// The ball aims only movers that can be aimed: a dashing enemy keeps its heading and nothing is logged
// as an error; an ordinary one is turned away from the creature. A struck unit still alive stays in
// play; a killed ordinary one rides inside the ball, a killed one that cannot be aimed stays.
TEST_F(PlayerPowers, TheBallAimsOnlyMoversThatCanBeAimed) {
  struct Case {
    const char* kind;
    bool killed;
    bool aimed;
    bool carried;
  } cases[] = {{"DotsuEnemy", false, true, false}, {"DashEnemy", false, false, false},
               {"DotsuEnemy", true, true, true}, {"DashEnemy", true, false, false}};
  Open();
  auto* power = player->getComponent<BatManPower>();
  power->ActivatePower();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.killed ? " killed" : " alive"));
    Entity* e = spawn(c.kind, {1, 1, 0}, 180);
    ASSERT_NE(e, nullptr);
    untilAlive({e->getComponent<DeathController>()});
    auto* mover = e->getComponent<EnemyMovementController>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->SupportsSetDirection(), c.aimed);
    if (c.killed) e->getComponent<DeathController>()->SetAlive(false);
    const int errors = log::tally().errors;
    const Vec3 before = mover->direction;
    power->OnHitEnemy(e);
    EXPECT_EQ(log::tally().errors, errors) << log::tally().lastErrors.back();
    if (c.aimed) {
      EXPECT_GT(mover->direction.x, 0.1f);
      EXPECT_GT(mover->direction.y, 0.1f);
    } else {
      EXPECT_EQ(mover->direction.x, before.x);
    }
    EXPECT_EQ(e->activeSelf(), !c.carried);
  }
}

// Every power with a charge time of 0 is charged at once (never divided by).
TEST_F(PlayerPowers, EveryPowerWithAZeroChargeTimeIsChargedAtOnce) {
  for (const char* power : {"PowerBlackHole", "PowerInvincible", "PowerSpeedUp", "PowerTimeStop", "PowerBall"}) {
    SCOPED_TRACE(power);
    equip(power);
    Open();
    auto* h = player->getComponent<PlayerPowerHandler>();
    ASSERT_NE(h->activatedPower, nullptr);
    if (auto* p = dynamic_cast<BlackHolePower*>(h->activatedPower)) p->rechargeTime = 0;
    if (auto* p = dynamic_cast<PlayerFlagPower*>(h->activatedPower)) p->rechargeTime = 0;
    if (auto* p = dynamic_cast<AddTimePlayerPower*>(h->activatedPower)) p->rechargeTime = 0;
    if (auto* p = dynamic_cast<BatManPower*>(h->activatedPower)) p->rechargeTime = 0;
    ASSERT_EQ(h->activatedPower->GetCooldownTimer(), 0);
    h->SetCooldownTimer(0);
    const float progress = get<FloatVariable>("PowerCooldownProgress")->value;
    EXPECT_TRUE(std::isfinite(progress));
    EXPECT_EQ(progress, 1.0f);
  }
}

// The first-meeting hook: a power is announced the first time a round opens with it equipped, once per
// player (the second round says nothing), with its asset name.
TEST_F(PlayerPowers, TheFirstMeetingOfAPowerIsAnnouncedOnce) {
  std::vector<std::string> met;
  get<EventObjectScriptable>("OnFirstEncounter")->actionCallbacks.addPersistent([&met](const std::any& a) {
    if (auto* s = std::any_cast<std::string>(&a)) met.push_back(*s);
  });
  equip("PowerSpeedUp");
  Open();
  Open();
  EXPECT_EQ(std::count(met.begin(), met.end(), "PowerSpeedUp"), 1);
  EXPECT_EQ(prefs.getInt("firstMet.PowerSpeedUp", 0), 1) << "kept in the saved game";
}

}  // namespace
}  // namespace dl::test
