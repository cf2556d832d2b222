// Lives, the protection second and death announcements.
#include "CollisionTestSupport.h"

namespace dl::test {
namespace {

class Death : public Arena {
 protected:
  DeathController* unit(int startLives, int maxLives = 0) {
    Entity* e = at("Unit", {0, 0});
    auto* d = e->addComponent<DeathController>();
    d->livesVar = lives.get();
    d->OnDieScriptable = onDie.get();
    if (maxLives > 0) {
      maxLives_->value = maxLives;
      d->maxLivesVar = maxLives_.get();
    }
    d->OnDieCallbacks.addPersistent([this] { ++dieCalls; });
    lives->value = startLives;
    engine.place(*e);
    return d;
  }
  std::shared_ptr<IntVariable> maxLives_ = std::make_shared<IntVariable>();
  int dieCalls = 0;
};

TEST_F(Death, AddHeartClampsBetweenZeroAndTheMaximum) {
  struct Case {
    int start, max, add, expect;
  };
  const Case cases[] = {{2, 3, 5, 3}, {2, 3, -5, 0}, {1, 3, 1, 2}};
  for (const Case& c : cases) {
    DeathController* d = unit(c.start, c.max);
    d->AddHeart(c.add);
    EXPECT_EQ(lives->value, c.expect) << c.start << " + " << c.add;
  }
}

TEST_F(Death, OneLifePerProtectionSecond) {
  DeathController* d = unit(3);
  d->OnLoseLife();
  d->OnLoseLife();  // inside the protection: ignored
  EXPECT_EQ(lives->value, 2);
  frames(49);  // 0.98 s
  d->OnLoseLife();
  EXPECT_EQ(lives->value, 2);
  frames(2);
  d->OnLoseLife();
  EXPECT_EQ(lives->value, 1);
}

TEST_F(Death, LastLifeAnnouncesOnceWithoutPayloadAndStaysAlive) {
  DeathController* d = unit(1);
  d->OnLoseLife();
  EXPECT_EQ(dieCalls, 1);
  ASSERT_EQ(diePayloads.size(), 1u);
  EXPECT_FALSE(diePayloads[0].has_value());
  EXPECT_TRUE(d->IsAlive());
  // Out of lives: later hits, a kill or a self-destruction in the same round do not count again.
  frames(60);
  d->OnLoseLife();
  d->Kill(nullptr);
  d->SelfDestruct();
  EXPECT_EQ(dieCalls, 1);
  EXPECT_EQ(diePayloads.size(), 1u);
  EXPECT_EQ(lives->value, 0);
  // A revive (lives given back) re-arms the announcement.
  d->AddHeart(1);
  frames(60);
  d->OnLoseLife();
  EXPECT_EQ(dieCalls, 2);
}

TEST_F(Death, KillSendsKillerAndVictimOnce) {
  DeathController* d = unit(1);
  Entity* killer = at("Player", {1, 0});
  killer->setTag("Player");
  Entity* stranger = at("Rock", {2, 0});
  d->OnDeath(stranger);  // only the creature kills
  EXPECT_TRUE(d->IsAlive());
  EXPECT_EQ(dieCalls, 0);
  d->OnDeath(killer);
  d->OnDeath(killer);  // two strikes in one step
  EXPECT_FALSE(d->IsAlive());
  EXPECT_EQ(dieCalls, 1);
  ASSERT_EQ(diePayloads.size(), 1u);
  const TwoObject* pair = payloadAs<TwoObject>(diePayloads[0]);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->attackee.get(), killer);
  EXPECT_EQ(pair->attacked.get(), d->entityPtr());
  d->SetAlive(true);  // made alive again (a pooled enemy re-used)
  d->OnDeath(killer);
  EXPECT_EQ(dieCalls, 2);
}

TEST_F(Death, PrivateLivesWhenNoneIsSet) {
  Entity* e = at("Unit", {0, 0});
  auto* d = e->addComponent<DeathController>();
  engine.place(*e);
  ASSERT_NE(d->livesVar, nullptr);
  d->SetLives(2);
  d->OnLoseLife();
  EXPECT_EQ(d->Lives(), 1);
}

}  // namespace
}  // namespace dl::test
