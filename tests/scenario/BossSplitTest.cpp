// The split boss's level played headless: the pieces split 1 -> 2 -> 4 -> 8, the boss is beaten once,
// on the eighth last-generation kill, and the round ends in victory; the ring search for the children's
// directions wraps round, places nothing when no direction is free and survives a bad step count.
#include <set>

#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/Objects/Bosses/Split/SplitBossInstanceHandler.h"
#include "game/Objects/Bosses/Split/SplitBossMovementController.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

constexpr int kSplitBossWorld = 4;

class SplitBossLevel : public RoundScene {
 protected:
  void OpenBossLevel() {
    prefs.setInt("selectedCreatureID", kSplitBossWorld);
    Open();
    frames(30);  // the boss appears, its first piece grows in
    handler = engine.findComponent<SplitBossInstanceHandler>();
    ASSERT_NE(handler, nullptr);
  }
  // Pieces still in the fight (alive or growing in), by depth.
  std::vector<SplitBossMovementController*> pieces(int depth) {
    std::vector<SplitBossMovementController*> out;
    for (auto* p : engine.findComponents<SplitBossMovementController>())
      if (p->splitDepth == depth && !p->deathController.get()->deathAnnounced()) out.push_back(p);
    return out;
  }
  void strike(SplitBossMovementController* p) {
    p->deathController.get()->Kill(player);
    frames(25);  // the children grow in and come alive
  }
  int defeats() { return get<EventScriptable>("OnBossDefeated")->callCount; }

  SplitBossInstanceHandler* handler = nullptr;
};

TEST_F(SplitBossLevel, SplitsOneTwoFourEightAndIsBeatenOnceOnTheEighthLastKill) {
  OpenBossLevel();
  EXPECT_EQ(handler->totalLastChildrenToKill, 8);
  const int before = defeats();
  ASSERT_EQ(pieces(0).size(), 1u);
  const float firstScale = pieces(0)[0]->entity().localScale().x;
  // Each generation is lined up across the arena before it is struck, so that every split has room
  // for both children (a crowded split may place fewer: that is tested below).
  for (int depth = 0; depth < 3; ++depth) {
    auto generation = pieces(depth);
    ASSERT_EQ(generation.size(), size_t(1) << depth) << "depth " << depth;
    const float gap = 9.0f / float(generation.size());
    for (size_t i = 0; i < generation.size(); ++i)
      generation[i]->entity().setPosition({-4.5f + gap * (float(i) + 0.5f), 0, 0});
    frames(1);
    for (auto* p : generation) strike(p);
    EXPECT_EQ(pieces(depth + 1).size(), size_t(2) << depth) << "depth " << depth + 1;
  }
  auto last = pieces(3);
  ASSERT_EQ(last.size(), 8u);
  // Each generation is smaller: size / (depth + 1).
  EXPECT_NEAR(last[0]->entity().localScale().x, firstScale / 4, 1e-3f);
  for (size_t i = 0; i + 1 < last.size(); ++i) {
    strike(last[i]);
    EXPECT_EQ(defeats(), before) << "beaten after only " << i + 1 << " last kills";
    EXPECT_NE(state(), GameState::GameOver);
  }
  strike(last.back());
  EXPECT_EQ(handler->lastChildrenKilled, 8);
  EXPECT_EQ(defeats(), before + 1);
  EXPECT_EQ(state(), GameState::GameOver);
  EXPECT_NE(engine.scene("Victory"), nullptr) << "the boss's defeat ends the round in victory";
  frames(30);
  EXPECT_EQ(defeats(), before + 1) << "announced once";
}

TEST_F(SplitBossLevel, RingSearchWrapsRoundAndNeverDoublesADirection) {
  OpenBossLevel();
  // Near the lower right corner the directions from straight down round to the right are walled off,
  // so the second child, which starts its search at straight down, has to wrap round to the left.
  const Vec3 corner{3.4f, -6.2f, 0};
  auto kids = handler->SpawnMultiple(2, corner);
  ASSERT_EQ(kids.size(), 2u);
  const float reach = handler->middleOffset + handler->spawnDistance;
  std::set<std::pair<int, int>> seen;
  for (auto* k : kids) {
    Vec3 p = k->entity().position();
    EXPECT_NEAR((p - corner).length(), reach, 1e-3f);
    EXPECT_LT(p.x, 5.0f);
    EXPECT_GT(p.y, -7.5f);
    seen.insert({int(std::lround(p.x * 10)), int(std::lround(p.y * 10))});
  }
  EXPECT_EQ(seen.size(), 2u) << "two children in one spot";

  // More children than free directions: each taken direction blocks its neighbours; the rest are not
  // placed rather than stacked on a taken direction.
  auto many = handler->SpawnMultiple(8, Vec3{-1.5f, 3, 0});
  EXPECT_GE(many.size(), 1u);
  EXPECT_LE(many.size(), 4u);
  std::set<std::pair<int, int>> spots;
  for (auto* k : many)
    spots.insert({int(std::lround(k->entity().position().x * 10)), int(std::lround(k->entity().position().y * 10))});
  EXPECT_EQ(spots.size(), many.size());
}

TEST_F(SplitBossLevel, NoFreeDirectionPlacesNothingAndBadStepCountsAreGuarded) {
  OpenBossLevel();
  const size_t count = engine.findComponents<SplitBossMovementController>().size();
  handler->spawnDistance = 40;  // every ray meets a wall
  EXPECT_TRUE(handler->SpawnMultiple(2, Vec3{0, 0, 0}).empty());
  EXPECT_EQ(engine.findComponents<SplitBossMovementController>().size(), count);
  handler->spawnDistance = 1.4f;
  for (int steps : {0, -3}) {
    handler->numberOfSteps = steps;
    EXPECT_EQ(handler->SpawnMultiple(2, Vec3{0, -4, 0}).size(), 2u) << "steps " << steps;
  }
}

TEST_F(SplitBossLevel, AFightWithNoPieceLeftIsBeaten) {
  OpenBossLevel();
  // Every direction walled off: the first piece's split places nothing, and nothing is left to fight.
  handler->spawnDistance = 40;
  const int before = defeats();
  strike(pieces(0).at(0));
  EXPECT_EQ(defeats(), before + 1);
}

}  // namespace
}  // namespace dl::test
