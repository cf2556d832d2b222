// The enemy's contact rules one by one: obstacle filtering, shields' timers, deaths, the pop-up text.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "EnemyContactArena.h"
#include "engine/data/SceneLoader.h"
#include "game/Objects/Enemies/Contact/BasicEnemyCollisionController.h"
#include "game/Objects/Enemies/Contact/EnemyCollisionController.h"
#include "game/Objects/Enemies/Contact/ShieldArcAnimator.h"
#include "game/Objects/Enemies/Contact/SwordShieldController.h"
#include "game/Objects/Enemies/Contact/ZigZagShield.h"
#include "game/Objects/Enemies/Death/DeathEffects.h"

namespace dl::test {
namespace {

// Checks the enemy contact rules mostly by calling the handler, verdict and shield components
// directly, without waiting for physics to bring bodies together. The fixture assembles a bare
// enemy on top of the arena, and this mover stands in for real movement by storing each normal it
// is given, so a test can see which contacts got through the handler's filters. Frames are run
// only where a shield's timer has to pass. A last test, which needs no arena, covers number
// formatting.
class RecordingMover : public EnemyMovementController {
 public:
  std::vector<Vec3> normals;
  void SetDirection(Vec3) override {}
  void MoveUpdate() override {}
  void Setup() override {}
  void OnHitObstacle(Vec3 n) override { normals.push_back(n); }
};

class EnemyContactRules : public EnemyContactArena {
 protected:
  // A bare enemy: DeathController, contact handler, verdict, two movers (one disabled).
  Entity* bareEnemy(Vec2 p) {
    Entity* e = scene.createEntity("Enemy");
    e->setTag("Enemy");
    e->setPosition({p.x, p.y, 0});
    e->addComponent<Rigidbody2D>();
    e->addComponent<CircleCollider2D>()->radius = 0.3f;
    e->addComponent<DeathController>()->OnDieScriptable = onDie.get();
    e->addComponent<RecordingMover>();
    // Disabled on purpose: the handler is still expected to list this mover and pass contacts on
    // to it.
    e->addComponent<RecordingMover>()->setEnabled(false);
    handler = e->addComponent<EnemyCollisionController>();
    // A set bit means the layer is skipped, so this mask skips every layer except Wall.
    handler->layersToSkip = ~(1u << kWallLayer);
    verdict = e->addComponent<BasicEnemyCollisionController>();
    engine.place(*e);
    return e;
  }
  // These two refer to the enemy built last; a second call to bareEnemy replaces them.
  EnemyCollisionController* handler = nullptr;
  BasicEnemyCollisionController* verdict = nullptr;
};

TEST_F(EnemyContactRules, LayersToSkipReadsAMaskNamesOrAllExcept) {
  struct Case {
    const char* json;
    LayerMask expected;
    // Wall is layer 3, so the number 8 (1 << 3) and the name select the same bit. An unknown name
    // reports an error and leaves an empty mask, while a bare string reports an error and leaves
    // all layers set.
    bool error;
  } cases[] = {{"8", 8u, false},
               {R"(["Wall", "Obstacle"])", (1u << 3) | (1u << 9), false},
               {R"({"allExcept": ["Wall"]})", ~(1u << 3), false},
               {R"(["NoSuchLayer"])", 0u, true},
               {R"("Wall")", kAllLayers, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    std::string doc = std::string(R"({"entities": [{"name": "E", "components": [{"type": "EnemyCollisionController", "layersToSkip": )") +
                      c.json + "}]}]}";
    // The subtraction gives the case index, hence scenes S0 to S4. It works only because c is a
    // reference into the array, not a copy.
    Scene& s = engine.createScene(std::string("S") + std::to_string(&c - cases));
    Engine::current().system<SceneLoader>().buildFromText("t.json", doc, s, &errors);
    EXPECT_EQ(!errors.empty(), c.error);
    // Even a case with an error must still yield its entity, and roots()[0] below relies on that.
    ASSERT_FALSE(s.roots().empty());
    EXPECT_EQ(s.roots()[0]->getComponent<EnemyCollisionController>()->layersToSkip, c.expected);
  }
}

TEST_F(EnemyContactRules, OnlyObstaclesOnLayersNotSkippedReachEveryMover) {
  Entity* e = bareEnemy({0, 0});
  EXPECT_FALSE(e->getComponent<DeathController>()->IsAlive()) << "created not alive";
  ASSERT_EQ(handler->controllers.size(), 2u);
  Entity* w = wall({2, -1}, {2, 1});
  Entity* other = scene.createEntity("Rock");  // not an obstacle
  engine.place(*other);
  Entity* skipped = wall({3, -1}, {3, 1});
  // This wall carries Obstacle like the first one, but layer 6 is set in layersToSkip, so the mask
  // alone rejects it.
  skipped->setLayer(kPlayerLayer);
  handler->OnCollision(other, {-1, 0, 0});
  handler->OnCollision(skipped, {-1, 0, 0});
  handler->OnCollision(w, {0, 0, 0});  // no normal: nothing to bounce by
  handler->OnCollision(w, {-1, 0, 0});
  for (auto* m : e->getComponents<RecordingMover>()) {
    // Four contacts were reported, and just the last passes every filter, so each mover holds one
    // normal, the disabled one included.
    ASSERT_EQ(m->normals.size(), 1u);
    EXPECT_EQ(m->normals[0], (Vec3{-1, 0, 0}));
  }
}

TEST_F(EnemyContactRules, OnlyTheCreatureKillsAndADeathIsHeardOnce) {
  Entity* e = bareEnemy({0, 0});
  auto* death = e->getComponent<DeathController>();
  // A bare enemy starts out not alive, so it has to be brought to life before its death can be
  // tested.
  death->SetAlive(true);
  int heard = 0;
  handler->LinkToOnDeath([&] { ++heard; });
  makePlayer({-5, 0}, 3, false);
  Entity* stranger = scene.createEntity("Stranger");
  verdict->OnDeath(stranger);
  EXPECT_TRUE(death->IsAlive());
  verdict->OnDeath(player);
  // The repeat must change nothing: both the linked callback and the onDie event, collected in
  // deaths, are counted once.
  verdict->OnDeath(player);
  EXPECT_FALSE(death->IsAlive());
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(deaths.size(), 1u);
  // Once dead, the enemy answers a further contact with Nothing.
  EXPECT_EQ(verdict->CalculateCollision({0.5f, 0, 0}, {1, 0, 0}, e, false), CollisionResult::Nothing);
}

TEST_F(EnemyContactRules, ZigZagShieldRestartsItsAnimationOncePerWait) {
  Entity* e = scene.createEntity("Shielded");
  auto* arcs = e->addComponent<ShieldArcAnimator>();
  auto* shield = e->addComponent<ZigZagShield>();
  engine.place(*e);
  // Nothing assigned the animator, so the shield must have found the one on its own entity.
  ASSERT_EQ(shield->animator.get(), arcs);
  EXPECT_FLOAT_EQ(shield->OnHit(), 2);
  EXPECT_TRUE(arcs->getBool("Hit"));
  // Ends the first hit and clears "Hit"; otherwise the check after the second hit could not tell a
  // restarted animation from the old one.
  shield->OnHitDone();
  frames(25);  // 0.5 s
  EXPECT_FLOAT_EQ(shield->OnHit(), 2) << "the push-back doubles on every hit";
  EXPECT_FALSE(arcs->getBool("Hit")) << "but the animation waits";
  // With the 25 frames before, that makes 51 steps of 0.02 s, or 1.02 s since the first hit, by
  // when the wait is over.
  frames(26);
  EXPECT_EQ(shield->timer, 0);
  shield->OnHit();
  EXPECT_TRUE(arcs->getBool("Hit"));
}

TEST_F(EnemyContactRules, SwordShieldBouncesItsEnemyAwayFromTheObstacle) {
  Entity* e = bareEnemy({0, 0});
  auto* sword = e->addComponent<SwordShieldController>();
  EXPECT_FLOAT_EQ(sword->OnHit(), 1);
  EXPECT_EQ(sword->collisionController.get(), handler);
  Entity* w = wall({1, -1}, {1, 1});
  sword->OnObjectEnterShield({1, 1, 0}, w);
  auto* m = e->getComponent<RecordingMover>();
  ASSERT_EQ(m->normals.size(), 1u);
  // The normal runs from the contact point (1, 1) to the enemy at (0, 0): (-1, -1) divided by the
  // square root of 2 is about -0.7071 on both axes. The wall's own face would have given (-1, 0).
  EXPECT_NEAR(m->normals[0].x, -0.7071f, 1e-3f);
  EXPECT_NEAR(m->normals[0].y, -0.7071f, 1e-3f);
}

// Seven digits stay plain, as in 1234567. An eighth forces rounding and an exponent: 12345678
// becomes 1.234568E+07. The same rounding turns the inexact sum 0.1 + 0.2 into 0.3, and negative
// zero loses its sign.
TEST(GeneralNumber, SevenSignificantDigitsNoGrouping) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{150, "150"}, {1.5, "1.5"}, {0, "0"}, {-0.0, "0"}, {1234567, "1234567"},
               {12345678, "1.234568E+07"}, {0.1 + 0.2, "0.3"}, {-42.25, "-42.25"}};
  for (const Case& c : cases) EXPECT_EQ(generalNumber(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace dl::test
