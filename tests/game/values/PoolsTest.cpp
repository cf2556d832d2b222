// Entity pools, the weighted draw and the small entity helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "game/HelperScripts/Pools/EntityHelpers.h"
#include "game/HelperScripts/Pools/EntityPool.h"
#include "game/HelperScripts/Pools/MultiKeyDictionary.h"
#include "game/HelperScripts/Pools/WeightedRandom.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

// Exercises entity pools, the draw by integer weights, a two-level dictionary and helpers that
// copy or destroy entities. The fixture registers the Spark template before it builds the scene,
// because the Pool entity fills itself with three copies while it is created. In the pool tests a
// copy leaves the front of the queue, may move under an anchor, and comes back to the end through
// SendToPool or ReturnObject. The draw tests need no engine and use fixed seeds, so their results
// repeat.
class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    names = prefixed("");
    engine.system<SceneLoader>().addTemplateText(names.name("Spark"),
        R"({"name": "Spark", "components": [{"type": "SendToPool"}]})");
    auto errors = buildScene(engine, scene, names.apply(R"({"entities": [
      {"name": "Pool", "position": [5, 0, 0], "components": [
        {"type": "EntityPool", "templates": ["$Spark"], "poolSize": 3}]},
      {"name": "Anchor", "position": [1, 2, 0]}]})"));
    ASSERT_TRUE(errors.empty()) << errors.front();
    poolEntity = scene.find("Pool");
    pool = poolEntity->getComponent<EntityPool>();
  }
  Engine engine;
  Scene& scene = engine.createScene("Pools");
  Prefixed names;
  Entity* poolEntity = nullptr;
  EntityPool* pool = nullptr;
};

TEST_F(Pools, FillsWhenCreatedAndRefillsWhenEmpty) {
  ASSERT_EQ(pool->pool.size(), 3u);
  std::vector<Entity*> initial;
  for (auto& h : pool->pool) {
    EXPECT_FALSE(h->activeSelf());
    EXPECT_EQ(h->parent(), poolEntity);
    // The template text leaves this link unset; the pool fills it in, and SendBackToPool depends
    // on it to find the way home.
    EXPECT_EQ(h->getComponent<SendToPool>()->pool.get(), pool);
    initial.push_back(h.get());
  }
  for (int i = 0; i < 3; ++i) {
    Entity* e = pool->Get();
    EXPECT_EQ(e, initial[static_cast<size_t>(i)]);  // oldest first
    EXPECT_TRUE(e->activeSelf());
  }
  Entity* fourth = pool->Get();  // empty: three new copies, one handed out
  EXPECT_EQ(std::count(initial.begin(), initial.end(), fourth), 0);
  // The refill makes three copies and one is handed out at once, so two still wait.
  EXPECT_EQ(pool->pool.size(), 2u);
  // Get without arguments leaves a copy under the pool, so the three handed out earlier still
  // count: 3 + 3 = 6.
  EXPECT_EQ(poolEntity->children().size(), 6u);
}

TEST_F(Pools, ReturnedCopiesAreReusedAndSpawnedCopiesFollowTheirAnchor) {
  Entity* anchor = scene.find("Anchor");
  Entity* e = pool->SpawnEntityAt(anchor);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->activeSelf());
  EXPECT_EQ(e->parent(), anchor);
  EXPECT_EQ(e->position(), (Vec3{1, 2, 0}));

  e->getComponent<SendToPool>()->SendBackToPool();
  EXPECT_FALSE(e->activeSelf());
  EXPECT_EQ(e->parent(), poolEntity);
  EXPECT_EQ(e->position(), (Vec3{5, 0, 0}));
  // A returned copy joins the end of the queue, behind the two that are still waiting.
  EXPECT_EQ(pool->pool.back().get(), e);

  Entity* placed = pool->Get(Vec3{0, 9, 0}, 90, anchor);
  EXPECT_FALSE(placed->activeSelf());  // the caller activates it
  // The position is a world position: as an offset from the anchor at (1, 2, 0) it would read (1,
  // 11, 0).
  EXPECT_EQ(placed->position(), (Vec3{0, 9, 0}));
  EXPECT_FLOAT_EQ(placed->rotation(), 90);
}

TEST_F(Pools, ACopySentBackTwiceWaitsOnceAndIsHandedOutOnce) {
  Entity* e = pool->SpawnEntityAt(scene.find("Anchor"));
  const size_t waiting = pool->pool.size();
  pool->ReturnObject(e);
  pool->ReturnObject(e);  // a second callback of the same effect
  // Two copies wait after the spawn, so the double return must give 3, not 4.
  EXPECT_EQ(pool->pool.size(), waiting + 1);
  std::set<Entity*> handedOut;
  // Three Gets take exactly the waiting copies, so no refill mixes in new ones.
  for (size_t i = 0; i < waiting + 1; ++i) handedOut.insert(pool->Get());
  EXPECT_EQ(handedOut.size(), waiting + 1) << "two Gets never share one copy";
}

TEST_F(Pools, CopyWithoutALivePoolDestroysItself) {
  Entity* out = pool->SpawnEntityAt(scene.find("Anchor"));  // lives under the anchor, not the pool
  poolEntity->destroy();
  // The frame frees the pool, which leaves the link held by the spawned copy without a target.
  engine.runFrame(1 / 60.f);
  Entity* loose = instantiate(names.name("Spark"), Vec3{}, 0, nullptr, &scene);  // never had a pool
  ASSERT_NE(loose, nullptr);
  for (Entity* e : {out, loose}) {
    e->getComponent<SendToPool>()->SendBackToPool();
    // Destroying only marks an entity until the next frame sweeps it, so it can still be queried
    // here.
    EXPECT_TRUE(e->isDestroyed());
  }
}

TEST_F(Pools, PoolWithoutTemplatesGivesNothing) {
  Entity* empty = scene.createEntity("Empty");
  auto* p = empty->addComponent<EntityPool>();
  p->poolSize = 2;
  engine.place(*empty);
  // A poolSize of 2 creates nothing without a template, so the refill leaves the pool empty and
  // Get returns null.
  EXPECT_EQ(p->Get(), nullptr);
}

TEST(WeightedDraw, EachItemOwnsExactlyItsWeightOfDraws) {
  struct Case { std::vector<int> weights; std::vector<int> itemForDraw; };
  // Draws are handed out in item order. For weights {3, 0, 1} the total is 4: draws 0 to 2 belong
  // to item 0, item 1 owns none, and draw 3 goes to item 2.
  std::vector<Case> cases = {
      {{1, 1}, {0, 1}},
      {{2, 3}, {0, 0, 1, 1, 1}},
      {{0, 5}, {1, 1, 1, 1, 1}},
      {{3, 0, 1}, {0, 0, 0, 2}},
  };
  for (auto& c : cases) {
    std::vector<Weight> ws;
    for (int w : c.weights) ws.push_back({std::any(w), w});
    WeightedRandom wr(ws, 1);
    ASSERT_EQ(wr.totalNumberOfWeights, static_cast<int>(c.itemForDraw.size()));
    for (size_t r = 0; r < c.itemForDraw.size(); ++r)
      EXPECT_EQ(wr.IndexForDraw(static_cast<int>(r)), c.itemForDraw[r]) << "draw " << r;
  }
}

TEST(WeightedDraw, SeededCountsFollowTheWeights) {
  struct Case { std::vector<int> weights; };
  for (auto& c : {Case{{1, 1}}, Case{{0, 5}}, Case{{2, 3}}, Case{{1, 0, 3}}}) {
    std::vector<Weight> ws;
    int total = 0;
    for (size_t i = 0; i < c.weights.size(); ++i) {
      // Each item carries its own index, so the drawn object says which counter to raise.
      ws.push_back({std::any(static_cast<int>(i)), c.weights[i]});
      total += c.weights[i];
    }
    WeightedRandom wr(ws, 20240601);
    const int draws = 20000;
    std::vector<int> counts(c.weights.size());
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(wr.GetRandomObject<int>())];
    for (size_t i = 0; i < counts.size(); ++i) {
      // For weights {2, 3} this gives 8000 and 12000 of 20000 draws, with 400 allowed either way.
      double expected = double(draws) * c.weights[i] / total;
      // A weight of 0 is checked exactly, since the tolerance would let up to 400 wrong draws
      // through.
      if (c.weights[i] == 0) EXPECT_EQ(counts[i], 0);
      else EXPECT_NEAR(counts[i], expected, draws * 0.02) << "item " << i;
    }
  }
}

TEST(WeightedDraw, SameSeedSameSequenceAndUpdateReplacesTheTotal) {
  std::vector<Weight> ws = {{std::string("bomb"), 2}, {std::string("time"), 3}};
  WeightedRandom a(ws, 7), b(ws, 7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.GetRandomObject<std::string>(), b.GetRandomObject<std::string>());
  a.UpdateWeights({{std::string("x"), 1}, {std::string("y"), 1}});
  // The new weights replace the old total of 5; adding to it would give 7.
  EXPECT_EQ(a.totalNumberOfWeights, 2);
}

TEST(WeightedDraw, NothingToChooseGivesNoObject) {
  WeightedRandom none(std::vector<Weight>{}, 1);
  EXPECT_EQ(none.GetRandomIndex(), -1);
  EXPECT_EQ(none.GetRandomObject<std::string>(), "");
  WeightedRandom zeros({{std::any(1), 0}, {std::any(2), 0}}, 1);
  // With a total of 0 no item is chosen, so the result is a default int and not one of the stored
  // 1 or 2.
  EXPECT_EQ(zeros.GetRandomObject<int>(), 0);
  WeightedRandom empty({{std::any(), 4}}, 1);
  // Here an item is drawn, but it holds no object, so the typed read gives null.
  EXPECT_EQ(empty.GetRandomObject<Entity*>(), nullptr);
}

TEST(MultiKeyDictionary, ReadingCreatesContainsDoesNot) {
  MultiKeyDictionary<std::string, int, float> d;
  EXPECT_FALSE(d.ContainsKey("a", 1));
  EXPECT_EQ(d.size(), 0u);
  d["a"][1] = 2.5f;
  EXPECT_TRUE(d.ContainsKey("a", 1));
  EXPECT_FALSE(d.ContainsKey("a", 2));
  EXPECT_TRUE(d["b"].empty());
  // Reading "b" just above created an empty inner map, and size counts first keys, so it is 2
  // although only one value is stored.
  EXPECT_EQ(d.size(), 2u);
}

TEST_F(Pools, InstantiateAndDestroyCallbacks) {
  auto errors = buildScene(engine, scene, names.apply(R"({"entities": [
    {"name": "Holder"},
    {"name": "Maker", "position": [3, 3, 0], "components": [
      {"type": "InstantiateEntity", "parentTransform": "Holder"}]},
    {"name": "Doomed", "components": [
      {"type": "ValuesTestProbe", "label": "bye"},
      {"type": "DestroyCallback", "OnDestroyThis": [{"target": "Doomed:ValuesTestProbe", "method": "Note"}]}]}]})"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  Entity* copy = scene.find("Maker")->getComponent<InstantiateEntity>()->InstantiateEntityCallback(
      TemplateRef{names.name("Spark")});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), scene.find("Holder"));
  // The copy takes the place of the Maker at (3, 3, 0), even though its parent is Holder.
  EXPECT_EQ(copy->position(), (Vec3{3, 3, 0}));

  probeLog().clear();
  Entity* doomed = scene.find("Doomed");
  doomed->getComponent<DestroyCallback>()->DestroyThis();
  // No frame has run since the call, so DestroyThis itself invokes the list.
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"bye"}));
  EXPECT_TRUE(doomed->isDestroyed());
}

}  // namespace
}  // namespace dl::test
