// Paths of the movement kinds over a few physics steps in a small walled arena.
#include <cmath>

#include "MoverArena.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "game/Objects/Enemies/Movement/CoinEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/DashEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/EyeController.h"
#include "game/Objects/Enemies/Movement/SeekingEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/SingleDirectionEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/Step90TurnEnemyMovementController.h"
#include "game/Objects/Enemies/Movement/ZigZagEnemyMovementController.h"
#include "game/Objects/Player/PlayerStepProgrammerController.h"

namespace dl::test {
namespace {

using Single = SingleDirectionEnemyMovementController;

class MovementPath : public MoverArena {
 protected:
  Single* single(Vec2 p, Vec3 heading, bool alive = true) {
    return enemy<Single>(p, heading, [this](Single& m) { m.dutsoSettings = dutso.get(); }, alive);
  }
};

// The heading jumps to the wall's normal (from the wall towards the enemy), whatever the incidence.
struct BounceCase {
  Vec3 heading;
  Vec2 wallA, wallB;
  Vec3 expected;
};

TEST_F(MovementPath, SingleDirectionTakesTheWallNormalAndRoundsOffItsBounce) {
  const BounceCase cases[] = {
      {{1, 0, 0}, {1.5f, -5}, {1.5f, 5}, {-1, 0, 0}},   // head-on: straight back, the reflected heading
      {{0, -1, 0}, {-5, -1.5f}, {5, -1.5f}, {0, 1, 0}},  // floor
      {{1, 1, 0}, {1.5f, -5}, {1.5f, 5}, {-1, 0, 0}},   // oblique: the normal, not the mirror image
  };
  for (const auto& c : cases) {
    wall(c.wallA, c.wallB);
    Single* m = single({0, 0}, c.heading);
    float maxX = -100;
    bool bounced = false;
    int stepsToTurn = 0;
    for (int i = 0; i < 120 && stepsToTurn == 0; ++i) {
      frames(1);
      maxX = std::max(maxX, m->entity().position().x);
      if (!bounced && near(m->direction, c.expected)) bounced = true;
      else if (bounced && near(m->currentDirection, c.expected, 0.02f)) stepsToTurn = i;
    }
    ASSERT_TRUE(bounced) << c.heading.x << "," << c.heading.y;
    EXPECT_GT(stepsToTurn, 3);          // the travelled direction swings over several steps...
    EXPECT_LT(maxX, 1.5f);              // ...and never through the wall
    frames(30);
    EXPECT_TRUE(near(m->currentDirection, c.expected));
    m->entity().destroy();
    frames(1);
  }
}

TEST_F(MovementPath, SingleDirectionClosesFortyPercentOfTheTurnEachStep) {
  Single* m = single({0, 0}, {1, 0, 0});
  frames(1);
  m->OnHitObstacle({-1, 0, 0});
  frames(1);
  EXPECT_NEAR(m->currentDirection.x, 1 - 0.4f * 2, 1e-4f);
  frames(1);
  EXPECT_NEAR(m->currentDirection.x, 0.2f - 0.4f * 1.2f, 1e-4f);
}

TEST_F(MovementPath, SingleDirectionSpeedFollowsItsTuningAssetAtOnce) {
  Single* m = single({0, 0}, {1, 0, 0});
  frames(1);
  float x0 = m->entity().position().x;
  frames(10);
  EXPECT_NEAR(m->entity().position().x - x0, 10 * kDt * 3, 1e-3f);  // construction speed 3
  dutso->speed = 5;  // a later configuration fetch
  x0 = m->entity().position().x;
  frames(10);
  EXPECT_NEAR(m->entity().position().x - x0, 10 * kDt * 5, 1e-3f);
}

TEST_F(MovementPath, ZigZagWeavesWithAPeriodOfStepsNotSeconds) {
  // 10 degrees of phase per step: one full weave every 36 steps, sideways along (y, -x) of the heading.
  auto* m = enemy<ZigZagEnemyMovementController>({0, 0}, {1, 0, 0}, [](ZigZagEnemyMovementController& z) {
    z.speed = 1;
    z.zigZagSpeed = 10;
    z.zigZagAmplitude = 1;
  });
  frames(1);
  Vec3 start = m->entity().position();
  float phase0 = m->zigZagAmount;
  frames(9);
  EXPECT_LT(m->entity().position().y - start.y, -0.05f);  // a quarter period out to the side
  frames(27);
  EXPECT_NEAR(m->zigZagAmount - phase0, 36 * 10 * kDeg2Rad, 1e-3f);
  EXPECT_NEAR(m->entity().position().y, start.y, 0.01f);   // back on the line after a whole period
  EXPECT_NEAR(m->entity().position().x - start.x, 36 * kDt, 1e-3f);
  EXPECT_TRUE(near(m->normalToDirection, {0, -1, 0}));
}

TEST_F(MovementPath, SeekingTurnsTowardTheCreatureUnlessSeekingOnce) {
  struct Case { bool once; Vec3 expected; };
  for (Case c : {Case{false, {0, 1, 0}}, Case{true, {1, 0, 0}}}) {
    Entity* player = scene.createEntity("Player");
    player->setPosition({3, 0, 0});
    player->addComponent<PlayerStepProgrammerController>();
    engine.place(*player);
    auto* m = enemy<SeekingEnemyMovementController>({0, 0}, {}, [&](SeekingEnemyMovementController& s) {
      s.speed = 0.5f;
      s.turnSpeed = 0.2f;
      s.onceUpdateSeeking = c.once;
    });
    frames(1);
    EXPECT_TRUE(near(m->direction, {1, 0, 0}));  // set up heading for the creature
    player->setPosition({0, 100, 0});            // the creature is now far above
    frames(60);
    EXPECT_TRUE(near(m->direction, c.expected, 0.05f)) << "once " << c.once;
    player->destroy();
    m->entity().destroy();
    frames(1);
  }
}

TEST_F(MovementPath, SeekingDiesWithoutKillerOnTouchingAWall) {
  // With no creature to seek it sets off at random: walls all round, so any heading meets one.
  wall({1, -1}, {1, 1});
  wall({1, 1}, {-1, 1});
  wall({-1, 1}, {-1, -1});
  wall({-1, -1}, {1, -1});
  auto* m = enemy<SeekingEnemyMovementController>({0, 0}, {}, [](SeekingEnemyMovementController& s) { s.speed = 2; });
  auto* death = m->getComponent<DeathController>();
  frames(60);
  EXPECT_FALSE(death->isAlive);
  EXPECT_TRUE(death->deathAnnounced());
  float x = m->entity().position().x;
  frames(10);
  EXPECT_FLOAT_EQ(m->entity().position().x, x);  // dead enemies stand still
}

TEST_F(MovementPath, SeekingEntityOverloadSparesItsOwnKind) {
  auto* m = enemy<SeekingEnemyMovementController>({0, 0}, {});
  frames(1);
  Entity* friendEntity = scene.createEntity("Other");
  friendEntity->setTag("Enemy");
  Entity* block = scene.createEntity("Block");
  m->OnHitObstacle(friendEntity);
  EXPECT_TRUE(m->getComponent<DeathController>()->isAlive);
  m->OnHitObstacle(block);
  EXPECT_FALSE(m->getComponent<DeathController>()->isAlive);
}

TEST_F(MovementPath, DashPausesThenDashesWithItsParticles) {
  ParticleEmitter* fx = nullptr;
  auto* m = enemy<DashEnemyMovementController>({0, 0}, {1, 0, 0}, [&](DashEnemyMovementController& d) {
    d.speed = 1;
    d.timeBetweenDash = 0.2f;
    d.dashTime = 0.1f;
    d.dashSpeedMultiplier = 3;
    Entity* trail = d.entity().scene()->createEntity("Trail", d.entityPtr());
    fx = trail->addComponent<ParticleEmitter>();
    fx->playOnEnable = false;
    d.dashingParticleSystem.reset(fx);
  });
  frames(1);
  std::vector<std::pair<float, bool>> steps;  // per-step advance, and whether the particles were playing
  float last = m->entity().position().x;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    float x = m->entity().position().x;
    steps.push_back({x - last, fx->isEmitting()});
    last = x;
  }
  int cruise = 0, dash = 0;
  for (auto [dx, emitting] : steps) {
    bool isDash = std::fabs(dx - 3 * kDt) < 1e-4f;
    bool isCruise = std::fabs(dx - kDt) < 1e-4f;
    ASSERT_TRUE(isDash || isCruise) << dx;
    EXPECT_EQ(isDash, emitting);
    (isDash ? dash : cruise)++;
  }
  // 0.2 s cruising and 0.1 s dashing (a step more each, the switch waits for the timer to pass 0).
  EXPECT_NEAR(static_cast<float>(cruise) / dash, 11.0f / 6.0f, 0.5f);
}

TEST_F(MovementPath, DashHittingAWallMidDashStopsAndWaitsAFullPause) {
  auto* m = enemy<DashEnemyMovementController>({0, 0}, {1, 0, 0}, [](DashEnemyMovementController& d) {
    d.timeBetweenDash = 0.1f;
    d.dashTime = 5;
  });
  frames(10);
  ASSERT_TRUE(m->isDashing);
  m->OnHitObstacle({-1, 0, 0});
  EXPECT_FALSE(m->isDashing);
  EXPECT_FLOAT_EQ(m->dashTimer, 0.1f);
  EXPECT_TRUE(near(m->direction, {-1, 0, 0}));
}

TEST_F(MovementPath, QuarterTurnTurnsNinetyDegrees) {
  auto* m = enemy<Step90TurnEnemyMovementController>({0, 0}, {1, 0, 0}, [](Step90TurnEnemyMovementController& q) {
    q.timeBetweenTurn = 0.1f;
  });
  int turns = 0;
  Vec3 before = m->direction;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    Vec3 now = m->direction;
    if (now == before) continue;
    ++turns;
    EXPECT_NEAR(Vec3::dot(now, before), 0, 1e-5f);
    EXPECT_NEAR(std::fabs(now.x * before.y - now.y * before.x), 1, 1e-5f);
    before = now;
  }
  EXPECT_GE(turns, 9);  // every 0.1 s (plus the step that takes it below 0)
  EXPECT_LE(turns, 11);
}

// With the world speed ratio at 0 nothing moves or turns; the quarter-turn still changes its heading.
TEST_F(MovementPath, WorldSpeedRatioZeroFreezesEveryKind) {
  ratio->value = 0;
  Entity* player = scene.createEntity("Player");
  player->setPosition({0, 3, 0});
  player->addComponent<PlayerStepProgrammerController>();
  engine.place(*player);
  std::vector<EnemyMovementController*> movers = {
      single({0, 0}, {1, 0, 0}),
      enemy<ZigZagEnemyMovementController>({0, 1}, {1, 0, 0}),
      enemy<SeekingEnemyMovementController>({0, -1}, {}),
      enemy<DashEnemyMovementController>({1, 0}, {1, 0, 0}, [](DashEnemyMovementController& d) { d.timeBetweenDash = 0.01f; }),
      enemy<Step90TurnEnemyMovementController>({-1, 0}, {1, 0, 0}, [](Step90TurnEnemyMovementController& q) { q.timeBetweenTurn = 0.05f; }),
      enemy<CoinEnemyMovementController>({1, 1}, {1, 0, 0}),
  };
  frames(1);
  std::vector<Vec3> pos;
  std::vector<float> rot;
  for (auto* m : movers) {
    pos.push_back(m->entity().position());
    rot.push_back(m->entity().rotation());
  }
  auto* zig = static_cast<ZigZagEnemyMovementController*>(movers[1]);
  auto* dash = static_cast<DashEnemyMovementController*>(movers[3]);
  float phase = zig->zigZagAmount, dashTimer = dash->dashTimer;
  // Each quarter turn goes either way at random: it turned if the heading changed at any step.
  bool turned = false;
  for (int i = 0; i < 30; ++i) {
    const Vec3 before = movers[4]->direction;
    frames(1);
    turned = turned || !(movers[4]->direction == before);
  }
  for (size_t i = 0; i < movers.size(); ++i) {
    EXPECT_TRUE(near(movers[i]->entity().position(), pos[i], 1e-6f)) << i;
    EXPECT_FLOAT_EQ(movers[i]->entity().rotation(), rot[i]) << i;
  }
  EXPECT_FLOAT_EQ(zig->zigZagAmount, phase);
  EXPECT_FLOAT_EQ(dash->dashTimer, dashTimer);
  EXPECT_FALSE(dash->isDashing);
  EXPECT_TRUE(turned);  // turns in place
}

TEST_F(MovementPath, NotAliveEnemiesStandButKeepSteering) {
  Single* m = single({0, 0}, {1, 0, 0}, /*alive=*/false);
  frames(1);
  m->OnHitObstacle({0, 1, 0});
  frames(5);
  EXPECT_TRUE(near(m->entity().position(), {0, 0, 0}, 1e-6f));
  EXPECT_GT(m->currentDirection.y, 0.9f);  // the travelled direction still swings
  m->getComponent<DeathController>()->SetAlive(true);
  frames(5);
  EXPECT_GT(m->entity().position().y, 0.2f);
}

TEST_F(MovementPath, EyesTurnTowardTheHeadingTheShortWay) {
  struct Case { Vec3 dir; float angle; };
  for (Case c : {Case{{0, 1, 0}, 90}, Case{{-1, 0, 0}, 180}, Case{{0, -1, 0}, -90}, Case{{1, 1, 0}, 45}}) {
    Single* m = single({0, 0}, {1, 0, 0}, /*alive=*/false);
    Entity* eyes = scene.createEntity("Eyes", m->entityPtr());
    auto* eye = eyes->addComponent<EyeController>();
    m->eyeController.reset(eye);
    engine.place(*eyes);
    frames(60);
    EXPECT_NEAR(eyes->rotation(), 0, 0.1f);
    m->OnHitObstacle(c.dir);
    EXPECT_NEAR(eye->lookAngle, c.angle, 1e-3f);
    frames(1);
    float first = eye->currentAngle;
    EXPECT_NEAR(first, c.angle * 0.1f, 1e-3f);  // a tenth of the way each frame
    frames(80);
    EXPECT_NEAR(eyes->rotation(), c.angle, 0.1f);
    m->entity().destroy();
    frames(1);
  }
  // From 170 to -170 the eyes go through 180, not back through 0.
  Entity* e = scene.createEntity("Eyes");
  auto* eye = e->addComponent<EyeController>();
  eye->currentAngle = 170;
  engine.place(*e);
  eye->LookInDirection({std::cos(-170 * kDeg2Rad), std::sin(-170 * kDeg2Rad), 0});
  frames(1);
  EXPECT_NEAR(eye->currentAngle, 172, 1e-2f);
}

TEST_F(MovementPath, UnsupportedSetDirectionLogsAndChangesNothing) {
  std::vector<EnemyMovementController*> movers = {
      enemy<SeekingEnemyMovementController>({0, 0}, {}),
      enemy<DashEnemyMovementController>({1, 0}, {1, 0, 0}),
      enemy<CoinEnemyMovementController>({2, 0}, {1, 0, 0}),
  };
  frames(1);
  for (auto* m : movers) {
    Vec3 before = m->direction;
    int errors = log::tally().errors;
    m->SetDirection({0, 1, 0});
    EXPECT_EQ(log::tally().errors, errors + 1);
    EXPECT_TRUE(m->direction == before);
  }
}

TEST_F(MovementPath, SetDirectionAimsTheKindsThatSupportIt) {
  Single* s = single({0, 0}, {1, 0, 0});
  auto* z = enemy<ZigZagEnemyMovementController>({0, 1}, {1, 0, 0});
  auto* q = enemy<Step90TurnEnemyMovementController>({0, 2}, {1, 0, 0});
  frames(1);
  s->SetDirection({0, 2, 0});
  z->SetDirection({0, 2, 0});
  q->SetDirection({0, 2, 0});
  EXPECT_TRUE(near(s->direction, {0, 1, 0}));
  EXPECT_TRUE(near(s->directionSetter.get()->localPosition(), {0, 2, 0}));
  EXPECT_TRUE(near(z->direction, {0, 1, 0}));
  EXPECT_TRUE(near(z->normalToDirection, {1, 0, 0}));
  EXPECT_TRUE(near(q->direction, {0, 2, 0}));  // the quarter-turn takes it as it is
}

}  // namespace
}  // namespace dl::test
