// The octopus boss's level played headless: segments open one at a time, stage by stage across the arms,
// then the body; a missing or already dead segment is passed over as if killed (the fight never waits on
// it) and the arm lines draw only the segments still there.
#include "engine/data/SceneLoader.h"
#include "engine/render/LineRenderer.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/Objects/Bosses/Octopus/OctopusBoss.h"
#include "game/Objects/Units/DeathController.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

constexpr int kOctopusBossWorld = 8;

class OctopusBossLevel : public RoundScene {
 protected:
  void OpenBossLevel() {
    prefs.setInt("selectedCreatureID", kOctopusBossWorld);
    Open();
    frames(40);  // the body grows in
    body = engine.findComponent<OctopusBossMovementController>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->started());
    ASSERT_EQ(body->arms.size(), 3u);
  }
  Entity* segment(int arm, int stage) { return body->arms[size_t(arm)].armParts[size_t(stage)].get(); }
  void kill(Entity* seg) { seg->getComponent<DeathController>()->Kill(player); }
  int defeats() { return get<EventScriptable>("OnBossDefeated")->callCount; }
  CollisionResult verdictOn(Entity* e) {
    return e->getComponent<OctopusBossCollisionController>()->CalculateCollision(e->position(), {1, 0, 0}, e, true);
  }

  OctopusBossMovementController* body = nullptr;
};

TEST_F(OctopusBossLevel, OpensStageByStageAcrossTheArmsThenTheBody) {
  OpenBossLevel();
  const std::pair<int, int> order[] = {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}};
  for (auto [arm, stage] : order) {
    SCOPED_TRACE("arm " + std::to_string(arm) + " stage " + std::to_string(stage));
    Entity* open = body->openSegment();
    ASSERT_EQ(open, segment(arm, stage));
    EXPECT_TRUE(open->getComponent<OctopusBossArmController>()->isArmAttackable);
    // Armour holds everywhere else, invincible or not; the body too.
    for (int a = 0; a < 3; ++a)
      for (int s = 0; s < 2; ++s)
        if (Entity* other = segment(a, s); other != open && other->activeSelf()) {
          EXPECT_EQ(verdictOn(other), CollisionResult::Collision);
        }
    EXPECT_EQ(verdictOn(&body->entity()), CollisionResult::Collision);
    EXPECT_FALSE(body->CanBeAttacked());
    EXPECT_EQ(verdictOn(open), CollisionResult::SuccesfullHit);
    kill(open);  // the next one opens in the same frame
    frames(1);
  }
  EXPECT_EQ(body->openSegment(), nullptr);
  EXPECT_TRUE(body->CanBeAttacked());
  EXPECT_EQ(verdictOn(&body->entity()), CollisionResult::SuccesfullHit);
  const int before = defeats();
  body->entity().getComponent<DeathController>()->Kill(player);
  frames(30);
  EXPECT_EQ(defeats(), before + 1);
  EXPECT_NE(engine.scene("Victory"), nullptr);
}

TEST_F(OctopusBossLevel, MissingAndDeadSegmentsArePassedOverAndLeaveTheLines) {
  OpenBossLevel();
  // Arm 1's outer segment is gone before its turn, arm 2's died unseen, and arm 0's inner one is lost.
  segment(1, 1)->destroy();
  segment(2, 1)->getComponent<DeathController>()->Kill(player);
  body->arms[0].armParts[0].reset(nullptr);
  frames(2);
  kill(segment(0, 1));
  frames(1);
  // Straight past arms 1 and 2 of the outer stage and arm 0 of the inner one.
  EXPECT_EQ(body->openSegment(), segment(1, 0));
  kill(segment(1, 0));
  frames(1);
  EXPECT_EQ(body->openSegment(), segment(2, 0));
  // The lines draw the body and the segments left: arm 0 none, arm 1 none, arm 2 its inner one.
  EXPECT_EQ(body->armLines[0].get()->positionCount(), 1);
  EXPECT_EQ(body->armLines[2].get()->positionCount(), 2);
  kill(segment(2, 0));
  frames(1);
  EXPECT_TRUE(body->CanBeAttacked()) << "nothing left to open: the body is open, not stuck";
}

TEST_F(OctopusBossLevel, TooFewArmLinesLeavesTheFightUnstartedWithoutFault) {
  prefs.setInt("selectedCreatureID", kOctopusBossWorld);
  Open();
  frames(1);
  Entity* e = instantiate(std::string("OctopusBoss"), {0, 0, 0}, 0);
  ASSERT_NE(e, nullptr);
  auto* other = e->findChild("Body")->getComponent<OctopusBossMovementController>();
  other->armLines.resize(1);
  frames(5);
  EXPECT_FALSE(other->started());
  EXPECT_EQ(other->openSegment(), nullptr);
}

}  // namespace
}  // namespace dl::test
