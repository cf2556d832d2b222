// A headless arena: walls, a spike wall, the creature driven like the path runner drives it.
#include "../game/collision/CollisionTestSupport.h"

namespace dl::test {
namespace {

class CollisionArena : public Arena {
 protected:
  // Walls left and right; the right one carries spikes. The creature starts between, heading right.
  void build(float leftWall, int startLives, float startX = 0) {
    wall(leftWall);
    wall(4, true);
    makePlayer({startX, 0}, startLives);
    death->OnDieCallbacks.addPersistent([this] { ++deaths; });
    lifeSub = lives->OnValueChangedCallbacks.add([this] { lossFrames.push_back(engine.time().frameCount); });
  }
  // Keeps the creature at the spikes: whenever a push-back ends, it is put back near them and runs again.
  void pressAgainstSpikes(int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
      if (!runner->running) {
        player->setPosition({1.8f, 0, 0});
        collision->ResetVariables();
        runner->running = true;
      }
      frames(1);
    }
  }
  int deaths = 0;
  std::vector<int64_t> lossFrames;
  Subscription lifeSub;
};

TEST_F(CollisionArena, CrashPushesBackAwayFromTheSpikesAndStopsAtTheWall) {
  build(-4, 3);
  float minX = 0, crashX = 0;
  while (runner->running && engine.time().frameCount < 300) {
    frames(1);
    if (collision->hasCrashed && crashX == 0) crashX = px();
    minX = std::min(minX, px());
  }
  EXPECT_EQ(runner->doneCount, 1);  // the run ends once
  EXPECT_GT(crashX, 1.5f);          // the spikes were met about 2 units ahead (cast radius + distance)
  EXPECT_EQ(lives->value, 2);       // spikes cost a life
  EXPECT_LT(px(), 0);               // pushed back, away from the contact...
  EXPECT_GT(minX, -4 + 0.3f);       // ...never through the wall behind
  // It stopped at the wall long before the spike's 0.5 s push-back ran out.
  EXPECT_LT(lossFrames.size(), 2u);
  EXPECT_LT(engine.time().frameCount, 150);
}

TEST_F(CollisionArena, PushBackWithoutWallLastsTheSpikeTime) {
  build(-1000, 3);
  int64_t crashFrame = -1;
  while (runner->running && engine.time().frameCount < 300) {
    frames(1);
    if (crashFrame < 0 && collision->hasCrashed) crashFrame = engine.time().frameCount;
  }
  ASSERT_GE(crashFrame, 0);
  EXPECT_NEAR((engine.time().frameCount - crashFrame) * 0.02f, 0.5f, 0.05f);  // crashPushBackTime 1 x 0.5
}

TEST_F(CollisionArena, SpikesCostOneLifePerSecondOfContact) {
  build(-4, 10, 1.8f);       // starts at the spikes
  pressAgainstSpikes(175);  // 3.5 s of repeated crashes
  ASSERT_EQ(lossFrames.size(), 4u);  // at about 0, 1, 2 and 3 s
  EXPECT_EQ(lives->value, 6);
  for (size_t i = 1; i < lossFrames.size(); ++i) {
    EXPECT_GE(lossFrames[i] - lossFrames[i - 1], 50);  // never two inside the protection second
    EXPECT_LE(lossFrames[i] - lossFrames[i - 1], 60);  // and the next crash after it does cost
  }
  EXPECT_GT(runner->doneCount, 8);  // many crashes, few lives
}

TEST_F(CollisionArena, LastLifeLostAnnouncesDeathOnce) {
  build(-4, 2, 1.8f);
  pressAgainstSpikes(200);  // long after the lives ran out the creature keeps crashing
  EXPECT_EQ(lives->value, 0);
  EXPECT_EQ(deaths, 1);
  ASSERT_EQ(diePayloads.size(), 1u);
  EXPECT_FALSE(diePayloads[0].has_value());  // no killer: no pair
  EXPECT_TRUE(death->IsAlive());             // the round's end stops the creature, not the controller
}

TEST_F(CollisionArena, StrikingAnEnemySendsTheDeathPair) {
  build(-4, 3);
  canDestroy->value = true;
  Entity* e = enemy({2.5f, 0}, CollisionResult::SuccesfullHit);
  int64_t deadFrame = -1;
  for (int i = 0; i < 60 && deadFrame < 0; ++i) {
    frames(1);
    if (!e->getComponent<DeathController>()->IsAlive()) deadFrame = engine.time().frameCount;
  }
  ASSERT_GE(deadFrame, 0);
  ASSERT_EQ(diePayloads.size(), 1u);
  const TwoObject* pair = payloadAs<TwoObject>(diePayloads[0]);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->attackee.get(), player);
  EXPECT_EQ(pair->attacked.get(), e);
  ASSERT_EQ(hitPayloads.size(), 1u);  // the strike is announced once: the dead enemy gives Nothing after
  EXPECT_EQ(std::any_cast<Entity*>(hitPayloads[0]), e);
  EXPECT_TRUE(runner->running);  // a strike does not stop the run
  EXPECT_FALSE(collision->hasCrashed);
}

}  // namespace
}  // namespace dl::test
