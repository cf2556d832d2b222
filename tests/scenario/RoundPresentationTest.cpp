// What the round shows tells the truth, on the real round scene: the arena's blocks, drawn solid, are
// solid for a dash (it reflects off them as off a wall), and the creature bursts apart when its last
// life goes (and is whole again after a revive).
#include "tests/scenario/RoundSceneFixture.h"

#include "engine/data/SceneLoader.h"
#include "game/Objects/Enemies/Death/WorldLabel.h"
#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"

namespace dl::test {
namespace {

TEST_F(RoundScene, ADashReflectsOffABlockLikeOffAWall) {
  Open();
  // A block of the worlds with blocks, 3 units above the creature at (0, -4).
  Entity* block = instantiate("ArenaBlock", {0, -1, 0}, 0, nullptr, engine.scene("Round"));
  ASSERT_NE(block, nullptr);
  frames(2);
  drag({270, 720}, {0, 6});  // straight up, into the block's lower face at y = -1.5
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  const StepPosition& dash = planner->stepPositions[0];
  ASSERT_GE(dash.bouncePoints.size(), 3u) << "the dash went through the block";
  EXPECT_TRUE(dash.hasCollided);
  EXPECT_LT(dash.bouncePoints[1].y, -1.5f);
  EXPECT_GT(dash.bouncePoints[1].y, -1.8f);
  EXPECT_LT(dash.bouncePoints[2].y, dash.bouncePoints[1].y);  // and comes back down
}

TEST_F(RoundScene, AComboPopUpStandsAboveTheKillsScore) {
  Open();
  // Both are shown where the enemy died.
  Entity* score = instantiate("EnemyScorePopup", {1, 2, 0}, 0, nullptr, engine.scene("Round"));
  Entity* combo = instantiate("ComboPopUp", {1, 2, 0}, 0, nullptr, engine.scene("Round"));
  ASSERT_TRUE(score && combo);
  frames(1);
  auto* s = score->getComponentInChildren<WorldLabel>();
  auto* c = combo->getComponentInChildren<WorldLabel>();
  ASSERT_TRUE(s && c);
  const float scoreTop = s->entity().position().y + s->size / 2;
  const float comboBottom = c->entity().position().y - c->size / 2;
  EXPECT_GE(comboBottom, scoreTop) << "the combo text covers the score";
  frames(20);  // and they rise apart rather than into each other
  EXPECT_GE(c->entity().position().y - c->size / 2, s->entity().position().y + s->size / 2);
}

TEST_F(RoundScene, TheCreatureExplodesWhenItsLastLifeGoes) {
  Open();
  auto countExplosions = [&] {
    int n = 0;
    for (Entity* root : engine.openScenes().front()->roots()) n += root->name() == "PlayerExplosion" ? 1 : 0;
    return n;
  };
  EXPECT_EQ(countExplosions(), 0);
  Entity* body = find("Player/Body");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->activeSelf());
  death->SetLives(1);
  death->OnLoseLife();
  frames(2);
  EXPECT_EQ(lives(), 0);
  EXPECT_EQ(countExplosions(), 1);
  EXPECT_FALSE(body->activeSelf()) << "the creature's look is gone with the burst";
  get<EventObjectScriptable>("OnRevive")->Call(std::any{});
  frames(2);
  EXPECT_TRUE(body->activeSelf());
}

}  // namespace
}  // namespace dl::test
