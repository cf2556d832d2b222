// The dash and seeking bosses' levels played headless: the dash boss dashes from its first frame and a
// wall met mid-dash turns it without ending the dash; the seeking boss flees, swerves near the creature
// and releases its projectiles even from a template with too few shoot points.
#include "engine/data/SceneLoader.h"
#include "engine/physics/components/Colliders.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/Objects/Bosses/Movers/DashBossMovementController.h"
#include "game/Objects/Bosses/Movers/SeekingBossMovementController.h"
#include "game/Objects/RoundFlow/GameManager.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

constexpr int kDashBossWorld = 6;
constexpr int kSeekingBossWorld = 7;

class BossMoverLevel : public RoundScene {
 protected:
  template <class T> T* OpenBossLevel(int world) {
    prefs.setInt("selectedCreatureID", world);
    Open();
    frames(1);
    T* boss = engine.findComponent<T>();
    EXPECT_NE(boss, nullptr);
    return boss;
  }
  // Plays at full world speed, as while the creature runs its path.
  void fullSpeed() { get<FloatVariable>("PlanningSpeedRatio")->value = 1; }
  int defeats() { return get<EventScriptable>("OnBossDefeated")->callCount; }
};

TEST_F(BossMoverLevel, DashBossThroughAWallMidDashLeavesItAtDashSpeed) {
  auto* boss = OpenBossLevel<DashBossMovementController>(kDashBossWorld);
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->isDashing) << "the first dash starts on the first frame";
  seconds(0.8f);  // grown in and alive
  // Aim it at the right wall, mid-dash, a little way off it.
  boss->entity().setPosition({3.0f, 0, 0});
  boss->direction = {1, 0, 0};
  boss->isDashing = true;
  boss->dashTimer = 5;
  boss->dashTime = 5;
  frames(1);
  float maxX = -100;
  bool turned = false;
  for (int i = 0; i < 200 && !turned; ++i) {
    fullSpeed();
    frames(1);
    maxX = std::max(maxX, boss->entity().position().x);
    turned = boss->direction.x < 0;
  }
  ASSERT_TRUE(turned) << "never met the wall";
  EXPECT_LT(maxX, 5.0f) << "went through the wall";
  EXPECT_TRUE(boss->isDashing) << "a wall does not end the dash";
  const float x0 = boss->entity().position().x;
  fullSpeed();
  frames(5);
  const float speed = (x0 - boss->entity().position().x) / (5 * kDt);
  EXPECT_NEAR(speed, boss->speed * boss->dashSpeedMultiplier, 0.25f * boss->speed * boss->dashSpeedMultiplier);
}

TEST_F(BossMoverLevel, DashBossDefeatWinsTheRound) {
  auto* boss = OpenBossLevel<DashBossMovementController>(kDashBossWorld);
  ASSERT_NE(boss, nullptr);
  seconds(0.8f);
  const int before = defeats();
  boss->deathController.get()->Kill(player);
  frames(30);
  EXPECT_EQ(defeats(), before + 1);
  EXPECT_NE(engine.scene("Victory"), nullptr);
}

// Each boss counts as one kill, and so does a projectile or a coin carrier: in these two worlds only
// the boss's fall wins, so a clock that runs out on a living boss loses the round.
class BossClockOut : public BossMoverLevel {
 protected:
  void RunOutTheClock() {
    seconds(0.8f);
    get<FloatVariable>("CurrentScore")->SetValue(40);
    get<FloatVariable>("NumberOfEnemiesKilled")->SetValue(3);
    auto* manager = engine.findComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    manager->OnFinishedLevel();  // what the round clock calls at zero
    frames(30);
    EXPECT_NE(engine.scene("GameOver"), nullptr);
    EXPECT_EQ(engine.scene("Victory"), nullptr);
    EXPECT_EQ(defeats(), 0);
  }
};

TEST_F(BossClockOut, DashBossAliveAtTheEndLoses) {
  ASSERT_NE(OpenBossLevel<DashBossMovementController>(kDashBossWorld), nullptr);
  RunOutTheClock();
}

TEST_F(BossClockOut, SeekingBossAliveAtTheEndLoses) {
  ASSERT_NE(OpenBossLevel<SeekingBossMovementController>(kSeekingBossWorld), nullptr);
  RunOutTheClock();
}

TEST_F(BossMoverLevel, SeekingBossFleesSwervesAndShoots) {
  auto* boss = OpenBossLevel<SeekingBossMovementController>(kSeekingBossWorld);
  ASSERT_NE(boss, nullptr);
  Vec3 away = boss->entity().position() - player->position();
  EXPECT_GT(Vec2::dot(boss->direction.xy(), away.xy().normalized()), 0.99f) << "sets off away from the creature";
  EXPECT_TRUE(boss->hasShot) << "the first projectile leaves on the first frame";
  const size_t seekers = engine.findAllWithTag("Hazard").size();
  EXPECT_EQ(seekers, size_t(boss->numberOfEnemiesToSpawnAtStart) + 1) << "those released at start and one on the first frame";
  seconds(0.8f);
  // The creature next to it: one quarter turn clockwise, then none until the wait is over.
  boss->entity().setPosition(player->position() + Vec3{0.5f, 0, 0});
  const Vec3 before = boss->direction;
  frames(1);
  EXPECT_NEAR(boss->direction.x, before.y, 1e-4f);
  EXPECT_NEAR(boss->direction.y, -before.x, 1e-4f);
  EXPECT_NEAR(boss->waitTimer, boss->waitForNextTurn, 0.05f);
}

TEST_F(BossMoverLevel, SeekingBossWithTooFewShootPointsReleasesWhatItCan) {
  OpenBossLevel<SeekingBossMovementController>(kSeekingBossWorld);
  // A second boss whose template asks for three projectiles at start but has one shoot point left.
  Entity* e = instantiate(std::string("SeekingBoss"), {-3, -3, 0}, 0);
  ASSERT_NE(e, nullptr);
  auto* boss = e->getComponent<SeekingBossMovementController>();
  boss->shootPositions.resize(1);
  boss->numberOfEnemiesToSpawnAtStart = 3;
  auto count = [&] { return engine.findAllWithTag("Enemy").size() + engine.findAllWithTag("Hazard").size(); };
  const size_t before = count();
  frames(1);
  // One at its only shoot point, and the first frame's shot (the boss itself was counted before).
  EXPECT_EQ(count(), before + 2);
  boss->shootPositions.clear();
  boss->hasShot = false;
  frames(3);  // no shoot point at all: no shot, no fault
  EXPECT_EQ(count(), before + 2);
}

}  // namespace
}  // namespace dl::test
