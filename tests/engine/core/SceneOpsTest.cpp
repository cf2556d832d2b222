// Scene operations: asynchronous loads (single and additive), unloads, lookups, build indices, entities
// kept across loads, and tearing scenes down while hooks misbehave.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"

using namespace dltest;

namespace {

// Scenes made in code: each name maps to the root names it creates (every root gets a probe).
struct CodeSource : dl::SceneSource {
  // Has to be set before a scene is built, because build dereferences it for every probe.
  Journal* journal = nullptr;
  std::map<std::string, std::vector<std::string>> scenes;
  bool hasScene(const std::string& n) const override { return scenes.count(n) > 0; }
  // Only creates the entities and leaves placing them to the engine. scenes.at throws for a name
  // that is not listed, so hasScene has to be asked first.
  bool build(const std::string& n, dl::Scene& s) override {
    for (auto& root : scenes.at(n)) addProbe(s, root, *journal);
    return true;
  }
};

class SceneOpsTest : public ::testing::Test {
 protected:
  // The journal and the scene source are declared before the engine and so outlive it. The engine
  // holds a pointer to the source, and the hooks that run during its teardown still write to the
  // journal.
  Journal j;
  CodeSource src;
  dl::Engine engine;
  void SetUp() override {
    src.journal = &j;
    src.scenes = {{"Menu", {"MenuRoot"}}, {"Round", {"Player", "Arena"}}, {"Hud", {"Canvas"}}};
    engine.setSceneSource(&src);
    // A scene's build index is its position in this list, so "Round" has index 2. "Startup" is
    // listed but has no entry in the source.
    engine.setBuildList({"Startup", "Menu", "Round", "Hud"});
    engine.addModule<RecModule>(&j);
  }
  void frame() { engine.runFrame(1 / 60.f); }
  std::vector<std::string> openNames() const {
    std::vector<std::string> out;
    for (auto* s : engine.openScenes()) out.push_back(s->name());
    return out;
  }
};

TEST_F(SceneOpsTest, SingleLoadReportsHalfwayThenReplacesTheOpenScenes) {
  ASSERT_TRUE(engine.loadSceneNow("Menu"));
  // Only queues the load. The first frame reports 0.5 and leaves the old scene open; the second
  // one swaps the scenes and finishes the operation.
  auto op = engine.loadSceneAsync("Round", dl::LoadMode::Single);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(op->progress, 0.f);
  frame();
  EXPECT_EQ(op->progress, 0.5f);
  EXPECT_FALSE(op->isDone);
  EXPECT_FALSE(engine.sceneByName("Round").valid());
  EXPECT_TRUE(engine.sceneByName("Menu").valid());
  frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(op->progress, 1.f);
  EXPECT_EQ(openNames(), (std::vector<std::string>{"Round"}));
  Journal menu = only(j, "MenuRoot.");
  // Guards the end() - 2 below, which needs at least two entries.
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(Journal(menu.end() - 2, menu.end()), (Journal{"MenuRoot.disable", "MenuRoot.destroy"}));
  EXPECT_EQ(only(j, "MenuRoot.update").size(), 2u);  // it ran until the safe point of the second frame
  EXPECT_EQ(only(j, "unloaded:"), (Journal{"unloaded:Menu"}));
  EXPECT_EQ(only(j, "Player.create").size(), 1u);
}

TEST_F(SceneOpsTest, AdditiveLoadKeepsTheOpenScenesAndUnloadRemovesOne) {
  ASSERT_TRUE(engine.loadSceneNow("Round"));
  auto op = engine.loadSceneAsync("Hud", dl::LoadMode::Additive);
  frame();
  frame();
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(openNames(), (std::vector<std::string>{"Round", "Hud"}));
  EXPECT_EQ(engine.sceneCount(), 2);
  EXPECT_EQ(engine.sceneAt(1).name, "Hud");
  // An index past the last open scene gives an invalid info rather than an error.
  EXPECT_FALSE(engine.sceneAt(2).valid());
  auto un = engine.unloadSceneAsync("Round");
  // An unload is finished after a single frame, while a load takes two.
  frame();
  EXPECT_TRUE(un->isDone);
  EXPECT_EQ(openNames(), (std::vector<std::string>{"Hud"}));
  EXPECT_EQ(only(j, "Player.destroy").size(), 1u);
  EXPECT_EQ(engine.findByPath("Player"), nullptr);
}

TEST_F(SceneOpsTest, LookupsGiveBuildIndexAndAnEmptyNameWhenNotOpen) {
  engine.loadSceneNow("Round");
  dl::SceneInfo round = engine.sceneByName("Round");
  EXPECT_EQ(round.name, "Round");
  EXPECT_EQ(round.buildIndex, 2);
  EXPECT_TRUE(round.isLoaded);
  dl::SceneInfo none = engine.sceneByName("Menu");
  EXPECT_EQ(none.name, "");
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(engine.buildIndexOf("Nowhere"), -1);
  // A scene created from code under a name outside the build list has no index.
  EXPECT_EQ(engine.createScene("Scratch").buildIndex(), -1);
}

TEST_F(SceneOpsTest, MissingSceneFailsWithALoggedError) {
  dl::log::setQuiet(true);
  int before = dl::log::tally().errors;
  auto op = engine.loadSceneAsync("Nowhere", dl::LoadMode::Additive);
  // A scene the source does not know fails in the first frame, without the halfway step of a real
  // load.
  frame();
  dl::log::setQuiet(false);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  ASSERT_GT(dl::log::tally().errors, before);
  EXPECT_NE(dl::log::tally().lastErrors.back().find("Nowhere"), std::string::npos);
  // Silenced again because both the immediate load and the unload below are expected to fail.
  dl::log::setQuiet(true);
  EXPECT_FALSE(engine.loadSceneNow("Nowhere"));
  auto un = engine.unloadSceneAsync("Nowhere");
  frame();
  dl::log::setQuiet(false);
  EXPECT_TRUE(un->isDone);
  EXPECT_TRUE(un->failed);
}

TEST_F(SceneOpsTest, KeptEntitiesSurviveASingleLoadAlsoWhenAskedForAChild) {
  engine.loadSceneNow("Menu");
  dl::Scene* menu = engine.scene("Menu");
  dl::Entity* root = menu->find("MenuRoot");
  Probe* kid = addProbe(*menu, "Kid", j, root);
  // The menu is already running, so an entity added now has to be placed by hand before its hooks
  // run.
  engine.place(*kid->entityPtr());
  engine.keepAcrossLoads(*kid->entityPtr());  // keeps the whole tree it hangs in
  // A handle turns false once its entity is destroyed, so it can be tested after the load, which a
  // raw pointer could not.
  dl::Handle<dl::Entity> hk(kid->entityPtr());
  auto op = engine.loadSceneAsync("Round", dl::LoadMode::Single);
  frame();
  frame();
  ASSERT_TRUE(op->isDone);
  ASSERT_TRUE(hk);
  EXPECT_EQ(hk->parent(), root);
  EXPECT_EQ(root->scene(), &engine.persistentScene());
  EXPECT_EQ(hk->scene(), &engine.persistentScene());
  EXPECT_TRUE(only(j, "Kid.destroy").empty());
  EXPECT_TRUE(only(j, "MenuRoot.destroy").empty());
  EXPECT_EQ(engine.findByPath("MenuRoot/Kid"), hk.get());
  frame();
  // Two frames during the load and one after it: the move to the persistent scene neither skips an
  // update nor repeats one.
  EXPECT_EQ(only(j, "Kid.update").size(), 3u);
}

TEST_F(SceneOpsTest, LoadingNowFromInsideAnUpdateWithAChildPendingDestruction) {
  engine.loadSceneNow("Menu");
  dl::Scene* menu = engine.scene("Menu");
  dl::Entity* root = menu->find("MenuRoot");
  Probe* kid = addProbe(*menu, "Kid", j, root);
  engine.place(*kid->entityPtr());
  Probe* menuProbe = root->getComponent<Probe>();
  // Runs inside the menu's own update, so the scene is torn down while the engine is still
  // updating it.
  menuProbe->on["update"] = [&](Probe&) {
    kid->entity().destroy();
    engine.loadSceneNow("Round");  // tears the menu down while a destruction is queued
  };
  frame();
  // The child could be reached twice, through its queued destruction and through the teardown of
  // its scene, yet its hook must run once.
  EXPECT_EQ(only(j, "Kid.destroy").size(), 1u);
  EXPECT_EQ(only(j, "MenuRoot.destroy").size(), 1u);
  EXPECT_EQ(openNames(), (std::vector<std::string>{"Round"}));
  frame();
  // Counts both frames together: the new scene opened in the middle of the first one, and its
  // player is updated exactly once in all.
  EXPECT_EQ(only(j, "Player.update").size(), 1u);
}

TEST_F(SceneOpsTest, OnDestroyDuringUnloadMayDestroyEntitiesElsewhere) {
  engine.loadSceneNow("Round");
  engine.loadSceneNow("Hud", dl::LoadMode::Additive);
  Probe* player = engine.scene("Round")->find("Player")->getComponent<Probe>();
  // The handle lets the hook below check that the canvas still exists before destroying it.
  dl::Handle<dl::Entity> canvas(engine.scene("Hud")->find("Canvas"));
  player->on["destroy"] = [&](Probe&) {
    if (canvas) canvas->destroy();
  };
  engine.unloadSceneAsync("Round");
  // One frame covers both the unload and the destruction that its hook asked for in the other
  // scene.
  frame();
  EXPECT_FALSE(canvas);
  EXPECT_EQ(only(j, "Canvas.destroy").size(), 1u);
  // Hud itself stays open; only its single root is gone.
  EXPECT_TRUE(engine.scene("Hud")->entities().empty());
}

TEST(EngineTeardown, EverySceneIsTornDownWithItsHooks) {
  // Declared outside the block so that it outlives the engine, whose destructor writes the entries
  // checked below.
  Journal j;
  {
    dl::Engine engine;
    for (const char* n : {"A", "B", "C"}) {
      dl::Scene& s = engine.createScene(n);
      engine.place(addProbe(s, n, j)->entity());
    }
    // The persistent scene is not among those created above, but its entities must get their hooks
    // at teardown too.
    engine.place(addProbe(engine.persistentScene(), "P", j)->entity());
    engine.runFrame(0.f);
  }
  EXPECT_EQ(only(j, "A.destroy").size(), 1u);
  EXPECT_EQ(only(j, "B.destroy").size(), 1u);
  EXPECT_EQ(only(j, "C.destroy").size(), 1u);
  EXPECT_EQ(only(j, "P.destroy").size(), 1u);
}

}  // namespace
