// The enemy contact rules in a real arena: the project's enemy templates, the creature's real contact
// handler, walls, and the crash-effect pool.
#include "../game/enemies_contact/EnemyContactArena.h"

#include "engine/core/Log.h"
#include "game/HelperScripts/Pools/EntityPool.h"
#include "game/Objects/Enemies/Contact/BasicEnemyCollisionController.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"
#include "game/Objects/Enemies/Contact/ShieldArcAnimator.h"
#include "game/Objects/Enemies/Death/DeathEffects.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"
#include "game/Objects/Enemies/Movement/OrdinaryEnemyMovementController.h"
#include "game/Objects/Enemies/Tuning/ScoreHolder.h"

namespace dl::test {
namespace {

class EnemyContact : public EnemyContactArena {
 protected:
  int countNamed(const std::string& name) const {
    int n = 0;
    engine.forEachEntity([&](Entity& e) {
      if (e.name() == name && !e.isDestroyed() && e.activeInHierarchy()) ++n;
    });
    return n;
  }
};

// A shielded enemy facing the creature: invincible, the creature strikes through the shield and runs
// on; otherwise it crashes, is pushed back and the enemy lives.
TEST_F(EnemyContact, StrikeThroughAShieldNeedsInvincibility) {
  struct Case {
    const char* kind;
    bool invincible;
  } cases[] = {{"DuotsuEnemy", true}, {"DuotsuEnemy", false}, {"TriptREnemy", true}, {"TriptREnemy", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.invincible ? " invincible" : " not invincible"));
    Entity* e = enemy(c.kind, {3, 0}, 180);  // its shield faces the creature
    ASSERT_NE(e, nullptr);
    auto* death = e->getComponent<DeathController>();
    ASSERT_TRUE(death->IsAlive());
    invincible->value = c.invincible;
    makePlayer({0, 0});
    deaths.clear();
    hits.clear();
    Handle<Entity> handle(e);
    for (int i = 0; i < 60 && !collision->hasCrashed && handle.get(); ++i) frames(1);
    if (c.invincible) {
      EXPECT_EQ(handle.get(), nullptr) << "the struck enemy is removed";
      EXPECT_FALSE(collision->hasCrashed);
      EXPECT_TRUE(runner->running);
      ASSERT_EQ(deaths.size(), 1u);
      auto* pair = payloadAs<TwoObject>(deaths[0]);
      ASSERT_NE(pair, nullptr);
      EXPECT_EQ(pair->attackee.get(), player);
    } else {
      EXPECT_TRUE(collision->hasCrashed);
      ASSERT_NE(handle.get(), nullptr);
      EXPECT_TRUE(death->IsAlive());
      EXPECT_TRUE(deaths.empty());
      float crashX = px();
      runUntilDone(200);
      EXPECT_LT(px(), crashX) << "pushed back, away from the shield";
      handle.get()->destroy();
    }
    player->destroy();
    frames(1);
  }
}

TEST_F(EnemyContact, AnEnemyNotYetAppearedIsPassedThrough) {
  Entity* e = enemy("DotsuEnemy", {1.2f, 0}, 0, /*appear=*/false);
  auto* death = e->getComponent<DeathController>();
  makePlayer({0, 0});
  runner->speed = 10;
  frames(12);  // 0.24 s: through it and beyond, before its 0.4 s appear animation ends
  EXPECT_FALSE(death->IsAlive());
  EXPECT_GT(px(), 2);
  EXPECT_FALSE(collision->hasCrashed);
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(deaths.empty());
  frames(20);
  EXPECT_TRUE(death->IsAlive()) << "its template binding makes it alive once it has appeared";
}

// Push-back time x shield factor, and whether it costs a life: zig-zag shield 2 and no damage, sword
// shield 1 and a life.
TEST_F(EnemyContact, ShieldsPushBackAndSwordShieldsHurt) {
  struct Case {
    const char* kind;
    float seconds;
    int livesLost;
  } cases[] = {{"DuotsuEnemy", 2.0f, 0}, {"TriptREnemy", 1.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Entity* e = enemy(c.kind, {3, 0}, 180);
    auto* arcs = e->findChild("Shield")->getComponent<ShieldArcAnimator>();
    ASSERT_NE(arcs, nullptr);
    invincible->value = false;
    makePlayer({0, 0}, 3);
    int crashFrames = 0;
    float maxOpen = 0;
    for (int i = 0; i < 300 && runner->running; ++i) {
      frames(1);
      if (collision->hasCrashed) ++crashFrames;
      maxOpen = std::max(maxOpen, arcs->openness());
    }
    ASSERT_FALSE(runner->running) << "no wall behind: the push-back runs its time";
    EXPECT_NEAR(crashFrames * kDt, c.seconds, 0.06f);
    EXPECT_EQ(lives->value, 3 - c.livesLost);
    EXPECT_TRUE(e->getComponent<DeathController>()->IsAlive());
    EXPECT_GT(maxOpen, 0.99f) << "the shield's arcs opened";
    frames(40);
    EXPECT_EQ(arcs->openness(), 0) << "and closed again";
    player->destroy();
    e->destroy();
    frames(1);
  }
}

// Another enemy's shield within 0.81 of the creature makes the unshielded enemy's verdict a crash.
TEST_F(EnemyContact, ANeighboursShieldWithinReachMakesTheCreatureCrash) {
  Entity* plain = enemy("DotsuEnemy", {0, 0});
  Entity* shielded = enemy("DuotsuEnemy", {0.0f, 0.0f}, -90);
  auto* verdict = plain->getComponent<BasicEnemyCollisionController>();
  ASSERT_NE(verdict, nullptr);
  // The zig-zag shield's trigger reaches 0.6 ahead of its enemy: the shielded enemy faces down with that
  // edge `gap` above the creature, which stands 0.5 left of the plain enemy.
  struct Case {
    float gap;
    bool invincibleCreature;
    CollisionResult expected;
  } cases[] = {{0.78f, false, CollisionResult::Collision},
               {0.84f, false, CollisionResult::SuccesfullHit},
               {0.78f, true, CollisionResult::SuccesfullHit}};
  const Vec3 creature{-0.5f, -3, 0};
  plain->setPosition({0, -3, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    shielded->setPosition({-0.5f, -3 + c.gap + 0.6f, 0});
    frames(1);  // the bodies follow their entities at the next step
    EXPECT_EQ(verdict->CalculateCollision(creature, {1, 0, 0}, plain, c.invincibleCreature), c.expected);
  }
}

// An enemy bounces off a "Wall" obstacle; one that keeps the default layersToSkip goes through.
TEST_F(EnemyContact, EnemiesBounceOffWallsUnlessTheySkipEveryLayer) {
  ratio->value = 1;
  wall({2, -5}, {2, 5});
  for (bool keepDefault : {false, true}) {
    SCOPED_TRACE(keepDefault ? "default layersToSkip" : "template layersToSkip");
    Entity* e = build("DotsuEnemy", {0, 0}, 0, /*still=*/false);
    e->getComponent<OrdinaryEnemyMovementController>()->randomizeDirection = false;  // +x, at the wall
    if (keepDefault) e->getComponent<EnemyCollisionController>()->layersToSkip = kAllLayers;
    engine.place(*e);
    frames(1);  // the template draws a random heading at its start: this one goes straight at the wall
    e->getComponent<EnemyMovementController>()->direction = {1, 0, 0};
    float maxX = -100;
    for (int i = 0; i < 150; ++i) {
      frames(1);
      maxX = std::max(maxX, e->position().x);
    }
    if (keepDefault) {
      EXPECT_GT(e->position().x, 2.5f) << "never bounces";
    } else {
      EXPECT_LT(maxX, 2.0f);
      EXPECT_LT(e->position().x, maxX - 0.5f) << "turned back at the wall";
      EXPECT_LT(e->getComponent<EnemyMovementController>()->direction.x, 0);
    }
    e->destroy();
    frames(1);
  }
}

// A sword shield that reaches a wall bounces its enemy before the body touches it.
TEST_F(EnemyContact, ASwordShieldReachingAWallBouncesItsEnemy) {
  ratio->value = 1;
  wall({2, -5}, {2, 5});
  Entity* e = build("TriptREnemy", {0.8f, 0}, 0, /*still=*/false);
  auto* mover = e->getComponent<OrdinaryEnemyMovementController>();
  ASSERT_NE(mover, nullptr);
  mover->randomizeDirection = false;  // heads along its direction setter: +x, at the wall
  engine.place(*e);
  float maxX = -100;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    maxX = std::max(maxX, e->position().x);
  }
  EXPECT_LT(maxX, 2 - 0.3f) << "the body never reached the wall";
  EXPECT_LT(e->position().x, maxX);
}

// Crash effects come from the "EffectHolder" pool at the creature, and go back after their lifetime.
TEST_F(EnemyContact, CrashEffectsComeFromThePoolAndGoBack) {
  Entity* holder = scene.createEntity("EffectHolder");
  holder->setTag("EffectHolder");
  holder->setPosition({0, -8, 0});
  auto* pool = holder->addComponent<EntityPool>();
  pool->templates = {TemplateRef{"CrashEffect"}};
  pool->poolSize = 2;
  engine.place(*holder);
  ASSERT_EQ(pool->pool.size(), 2u);

  enemy("DuotsuEnemy", {3, 0}, 180);
  EffectsHandler* effects = nullptr;
  makePlayer({0, 0}, 3, true, [&](Entity& p) { effects = p.addComponent<EffectsHandler>(); });
  bindCall(collision->OnShowEffect, effects, "LaunchCrashEffect");
  ASSERT_EQ(effects->crashEffect.get(), pool);
  for (int i = 0; i < 60 && !collision->hasCrashed; ++i) frames(1);
  ASSERT_TRUE(collision->hasCrashed);
  // One copy per crashing contact of the step (the enemy's body and its shield may both be met).
  int out = countNamed("CrashEffect");
  EXPECT_GE(out, 1);
  EXPECT_EQ(pool->pool.size() + out, 2u) << "every copy out came from the pool";
  engine.forEachEntity([&](Entity& e) {
    if (e.name() == "CrashEffect" && e.activeInHierarchy()) {
      EXPECT_LT(Vec3::distance(e.position(), player->position()), 0.5f);
      EXPECT_EQ(e.parent(), holder);
    }
  });
  frames(35);  // 0.7 s: its 0.6 s lifetime is over
  EXPECT_EQ(countNamed("CrashEffect"), 0);
  EXPECT_EQ(pool->pool.size(), 2u) << "back in the pool, not destroyed";
}

TEST_F(EnemyContact, WithoutAnEffectHolderCrashEffectsAreSkipped) {
  int errorsBefore = log::tally().errors;
  EffectsHandler* effects = nullptr;
  makePlayer({0, 0}, 3, false, [&](Entity& p) { effects = p.addComponent<EffectsHandler>(); });
  EXPECT_EQ(log::tally().errors, errorsBefore + 1);  // "There was no crash effect holder found"
  effects->LaunchCrashEffect(Quat::fromZ(30));
  frames(1);
  EXPECT_EQ(countNamed("CrashEffect"), 0);
}

// A struck enemy explodes and shows its score, and both effects go away by themselves.
TEST_F(EnemyContact, AStruckEnemyExplodesAndShowsItsScore) {
  auto score = std::make_shared<FloatVariable>();
  auto combo = std::make_shared<FloatVariable>();
  score->value = 10;
  combo->value = 2;
  Entity* e = build("DotsuEnemy", {2.5f, 0});
  e->addComponent<ScoreHolder>()->score = score.get();
  e->getComponent<EnemyDiedScorePopup>()->comboCurrent = combo.get();
  engine.place(*e);
  frames(25);
  makePlayer({0, 0});
  Handle<Entity> handle(e);
  for (int i = 0; i < 60 && handle.get(); ++i) frames(1);
  ASSERT_EQ(handle.get(), nullptr);
  EXPECT_EQ(deaths.size(), 1u);
  EXPECT_EQ(countNamed("EnemyExplosion"), 1);
  ASSERT_EQ(countNamed("EnemyScorePopup"), 1);
  engine.forEachEntity([&](Entity& p) {
    if (p.name() == "EnemyScorePopup") {
      EXPECT_EQ(p.getComponent<WorldLabel>()->text, "30");  // 10 x (combo 2 + 1)
    }
  });
  frames(50);
  EXPECT_EQ(countNamed("EnemyExplosion"), 0);
  EXPECT_EQ(countNamed("EnemyScorePopup"), 0);
}

}  // namespace
}  // namespace dl::test
