// The creature's contact judgement, crash push-back and damage.
#include "CollisionTestSupport.h"

namespace dl::test {
namespace {

using Contact = Arena;

TEST_F(Contact, VerdictsDecideStrikeCrashOrNothing) {
  struct Case {
    const char* name;
    CollisionResult verdict;
    bool canDestroy;
    bool expectDead, expectHitEvent, expectCrash;
  };
  const Case cases[] = {
      {"strike", CollisionResult::SuccesfullHit, true, true, true, false},
      {"strike, destroying not allowed", CollisionResult::SuccesfullHit, false, false, true, false},
      {"nothing", CollisionResult::Nothing, true, false, false, false},
      {"crash", CollisionResult::Collision, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hitPayloads.clear();
    diePayloads.clear();
    makePlayer({0, 0}, 3, false);
    canDestroy->value = c.canDestroy;
    Entity* e = enemy({1.2f, 0}, c.verdict);
    frames(1);
    collision->CalculateCollide({0.08f, 0, 0});
    EXPECT_EQ(e->getComponent<FixedVerdict>()->asked, 1);
    EXPECT_EQ(!e->getComponent<DeathController>()->IsAlive(), c.expectDead);
    EXPECT_EQ(hitPayloads.size(), c.expectHitEvent ? 1u : 0u);
    if (c.expectHitEvent) {
      EXPECT_EQ(std::any_cast<Entity*>(hitPayloads[0]), e);
    }
    EXPECT_EQ(collision->hasCrashed, c.expectCrash);
    EXPECT_EQ(lives->value, 3);  // no sword shield, no spike: no life lost
    if (c.expectCrash) {
      EXPECT_LT(collision->crashPushBackDirection.x, -0.99f);  // away from the enemy
    }
    player->destroy();
    e->destroy();
    frames(1);
  }
}

TEST_F(Contact, InvincibilityIsPassedToTheVerdict) {
  auto power = std::make_shared<BoolVariable>();
  makePlayer({0, 0}, 3, false);
  collision->invinciblePlayerPowerActive = power.get();
  Entity* e = enemy({1.2f, 0}, CollisionResult::Nothing);
  frames(1);
  collision->CalculateCollide({0.08f, 0, 0});
  EXPECT_FALSE(e->getComponent<FixedVerdict>()->lastInvincible);
  power->value = true;
  collision->CalculateCollide({0.08f, 0, 0});
  EXPECT_TRUE(e->getComponent<FixedVerdict>()->lastInvincible);
}

TEST_F(Contact, OnlySwordShieldsAndSpikesCostALife) {
  makePlayer({0, 0}, 3, false);
  Entity* plain = enemy({1.2f, 0.5f}, CollisionResult::Collision);
  frames(1);
  collision->CalculateCollide({0.08f, 0, 0});
  EXPECT_TRUE(collision->hasCrashed);
  EXPECT_EQ(lives->value, 3);
  collision->ResetVariables();
  // Two damaging contacts in one step: one sword shield (on a parent) and one spike wall.
  plain->destroy();
  Entity* shielded = enemy({1.2f, 0.5f}, CollisionResult::Collision);
  Entity* guard = at("Guard", {0, 0});
  guard->addComponent<FakeSwordShield>();
  engine.place(*guard);
  shielded->setParent(guard);
  wall(1.5f, true);
  frames(1);
  int crashes = 0;  // OnCrashEvent is bound to the life loss; count the writes of the lives
  Subscription s = lives->OnValueChangedCallbacks.add([&] { ++crashes; });
  collision->CalculateCollide({0.08f, 0, 0});
  EXPECT_TRUE(collision->hasCrashed);
  EXPECT_EQ(crashes, 1);
  EXPECT_EQ(lives->value, 2);
  EXPECT_FALSE(collision->mustTakeDamage);
}

TEST_F(Contact, ShieldFactorStretchesThePushBack) {
  // crashPushBackTime 1 x a shield factor of 2: 2 s of push-back with no wall behind.
  makePlayer({0, 0});
  Entity* e = enemy({2.5f, 0}, CollisionResult::Collision);
  e->addComponent<FakeShield>()->factor = 2;
  int crashStep = -1, step = 0;
  while (runner->running && step < 400) {
    frames(1);
    ++step;
    if (crashStep < 0 && collision->hasCrashed) crashStep = step;
  }
  ASSERT_GE(crashStep, 0);
  EXPECT_EQ(runner->doneCount, 1);
  EXPECT_NEAR((step - crashStep) * 0.02f, 2.0f, 0.05f);
  EXPECT_LT(px(), 0);  // carried back past its start, away from the enemy
}

TEST_F(Contact, ThePlayersOwnCollidersAreNeverJudged) {
  makePlayer({0, 0}, 3, false);
  auto* own = player->addComponent<FixedVerdict>();  // would crash if the creature met itself
  own->verdict = CollisionResult::Collision;
  frames(1);
  collision->CalculateCollide({0.08f, 0, 0});
  EXPECT_EQ(own->asked, 0);
  EXPECT_FALSE(collision->hasCrashed);
}

}  // namespace
}  // namespace dl::test
