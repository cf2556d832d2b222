// The snake boss's level played headless: one window at a time, the next opening in the same frame as a
// kill; a part whose part ahead dies trails the nearest living part ahead (or the head); the head is
// armoured until the chain is gone, and its death ends the round in victory.
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/Objects/Bosses/Snake/SnakeBodyController.h"
#include "game/Objects/Bosses/Snake/SnakeBossAttackStatusController.h"
#include "game/Objects/Bosses/Snake/SnakeBossController.h"
#include "game/Objects/Bosses/Snake/SnakeBossSpawner.h"
#include "game/Objects/Bosses/Snake/SnakeCollisionControllers.h"
#include "game/Objects/Bosses/Snake/SnakeHeadController.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

constexpr int kSnakeBossWorld = 5;

class SnakeBossLevel : public RoundScene {
 protected:
  void OpenBossLevel() {
    prefs.setInt("selectedCreatureID", kSnakeBossWorld);
    Open();
    frames(40);  // the head grows in
    spawner = engine.findComponent<SnakeBossSpawner>();
    boss = engine.findComponent<SnakeBossController>();
    ASSERT_TRUE(spawner && boss);
    head = boss->snakeHeadController.get();
    ASSERT_NE(head, nullptr);
    parts = spawner->BodyParts();
    ASSERT_EQ(parts.size(), 5u);
  }
  std::vector<SnakeBodyController*> open() {
    std::vector<SnakeBodyController*> out;
    for (auto* p : parts)
      if (p->snakeBossAttackStatusController.get()->isAttackable) out.push_back(p);
    return out;
  }
  void kill(SnakeBodyController* p) { p->deathController.get()->Kill(player); }
  int defeats() { return get<EventScriptable>("OnBossDefeated")->callCount; }

  SnakeBossSpawner* spawner = nullptr;
  SnakeBossController* boss = nullptr;
  SnakeHeadController* head = nullptr;
  std::vector<SnakeBodyController*> parts;
};

TEST_F(SnakeBossLevel, KillingTheOpenPartOpensAnotherInTheSameFrame) {
  OpenBossLevel();
  for (int kills = 0; kills < 4; ++kills) {
    auto before = open();
    ASSERT_EQ(before.size(), 1u) << "exactly one window open";
    kill(before[0]);
    // No frame has run: the window moved on with the kill.
    auto after = open();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_TRUE(after[0]->isAlive);
    EXPECT_EQ(head->bossState, SnakeBossState::Normal);
    frames(2);
  }
  auto last = open();
  ASSERT_EQ(last.size(), 1u);
  kill(last[0]);
  EXPECT_TRUE(open().empty()) << "no part left to open";
  EXPECT_EQ(head->bossState, SnakeBossState::JustHead);
}

TEST_F(SnakeBossLevel, APartWhoseFrontDiesTrailsTheNearestLivingPartAhead) {
  OpenBossLevel();
  // Parts 1 and 2 die in one frame: part 3 must close up on part 0, not trail the dead part 1.
  kill(parts[1]);
  kill(parts[2]);
  frames(3);
  EXPECT_EQ(parts[3]->followTarget.get(), &parts[0]->entity());
  EXPECT_EQ(parts[3]->livingTarget(), &parts[0]->entity());
  // And the head is what part 0's follower trails once part 0 is gone too.
  kill(parts[0]);
  frames(3);
  EXPECT_EQ(parts[3]->livingTarget(), &head->entity());
  seconds(4);
  EXPECT_LT((parts[3]->entity().position() - head->entity().position()).length(), 2.5f);
}

TEST_F(SnakeBossLevel, HeadArmouredUntilTheChainIsGoneThenItsDeathWinsTheRound) {
  OpenBossLevel();
  auto* verdict = head->entity().getComponent<SnakeHeadCollisionController>();
  ASSERT_NE(verdict, nullptr);
  const Vec3 side{-head->direction.y, head->direction.x, 0};
  EXPECT_EQ(verdict->CalculateCollision({}, side, &head->entity(), true), CollisionResult::Collision);
  for (auto* p : parts) kill(p);
  EXPECT_EQ(head->bossState, SnakeBossState::JustHead);
  // From behind (along its heading) still crashes; from the side strikes.
  EXPECT_EQ(verdict->CalculateCollision({}, head->direction, &head->entity(), false), CollisionResult::Collision);
  EXPECT_EQ(verdict->CalculateCollision({}, side, &head->entity(), false), CollisionResult::SuccesfullHit);
  const int before = defeats();
  verdict->OnDeath(player);
  EXPECT_EQ(head->bossState, SnakeBossState::Dead);
  EXPECT_EQ(defeats(), before + 1);
  EXPECT_EQ(state(), GameState::GameOver);
  frames(30);
  EXPECT_NE(engine.scene("Victory"), nullptr);
  EXPECT_EQ(defeats(), before + 1) << "announced once";
}

TEST_F(SnakeBossLevel, AnOpenPartIsStruckOnlySideOn) {
  OpenBossLevel();
  SnakeBodyController* p = open().at(0);
  auto* verdict = p->entity().getComponent<SnakeBossBodyCollisionController>();
  frames(1);
  const Vec3 d = p->dir;
  ASSERT_GT(d.length(), 0.5f);
  EXPECT_EQ(verdict->CalculateCollision({}, d, &p->entity(), false), CollisionResult::Collision);        // from behind
  EXPECT_EQ(verdict->CalculateCollision({}, d * -1.0f, &p->entity(), false), CollisionResult::Collision);  // head-on
  EXPECT_EQ(verdict->CalculateCollision({}, Vec3{d.y, -d.x, 0}, &p->entity(), false), CollisionResult::SuccesfullHit);
  EXPECT_EQ(verdict->CalculateCollision({}, Vec3{-d.y, d.x, 0}, &p->entity(), false), CollisionResult::SuccesfullHit);
  // A closed part crashes the creature from any side.
  SnakeBodyController* closed = parts[0] == p ? parts[1] : parts[0];
  auto* closedVerdict = closed->entity().getComponent<SnakeBossBodyCollisionController>();
  EXPECT_EQ(closedVerdict->CalculateCollision({}, Vec3{closed->dir.y, -closed->dir.x, 0}, &closed->entity(), false),
            CollisionResult::Collision);
}

}  // namespace
}  // namespace dl::test
