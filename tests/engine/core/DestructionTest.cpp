// Destruction and deactivation asked for inside callbacks: deferred to the safe point, no hook on a
// destroyed object, handles null at once, children go with their parent.
#include <gtest/gtest.h>

#include "Probe.h"

using namespace dltest;

namespace {

// Members are destroyed in reverse order, so the journal outlives the engine whose probes write
// into it. The scene reference needs the engine constructed first.
class DestructionTest : public ::testing::Test {
 protected:
  Journal j;
  dl::Engine engine;
  dl::Scene& scene = engine.createScene("Test");
  // Roots are placed here; a child relies on its parent, so tests with children place the root
  // again once the tree is built.
  Probe* placed(const std::string& name, dl::Entity* parent = nullptr) {
    Probe* p = addProbe(scene, name, j, parent);
    if (!parent) engine.place(p->entity());
    return p;
  }
  // A step of 0.02 gives one fixed update per frame, so "fixed" appears once in the expected
  // journals.
  void frame() { engine.runFrame(0.02f); }
};

// {which hook of A destroys B, hooks B still hears in that frame}
struct DestroyCase {
  std::string hook;
  Journal bHears;
};

class DestroyOtherDuring : public DestructionTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyOtherDuring, LaterHooksOfTheVictimDoNotRun) {
  Probe* a = placed("A");
  Probe* b = placed("B");
  // This frame gets create, enable and start out of the way, so the journal cleared below holds
  // just the hooks of the frame under test.
  frame();
  dl::Handle<dl::Entity> hb(&b->entity());
  dl::Handle<Probe> hp(b);
  // A was placed first and so runs before B in each stage. Destroying B from A's update therefore
  // leaves B with "fixed" alone. The handles are checked inside the hook, before the safe point
  // frees anything.
  a->on[GetParam().hook] = [&](Probe&) {
    b->entity().destroy();
    EXPECT_FALSE(hb) << "entity handle goes null at once";
    EXPECT_FALSE(hp) << "component handle goes null at once";
  };
  j.clear();
  frame();
  Journal expected = GetParam().bHears;
  // Whichever hook asked for it, disable and destroy still reach the victim at the safe point.
  expected.push_back("B.disable");
  expected.push_back("B.destroy");
  EXPECT_EQ(only(j, "B."), expected);
  EXPECT_EQ(scene.find("B"), nullptr);
  EXPECT_EQ(scene.entities().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, DestroyOtherDuring,
                         ::testing::Values(DestroyCase{"fixed", {}}, DestroyCase{"update", {"B.fixed"}},
                                           DestroyCase{"late", {"B.fixed", "B.update"}}),
                         [](const auto& info) { return info.param.hook; });

TEST_F(DestructionTest, DestroyingSelfInUpdateSkipsTheRestOfTheFrame) {
  Probe* a = placed("A");
  a->on["update"] = [](Probe& p) { p.entity().destroy(); };
  frame();
  // "A.late" is absent: the rest of the frame is skipped, but the closing disable and destroy are
  // not.
  EXPECT_EQ(only(j, "A."), (Journal{"A.create", "A.enable", "A.start", "A.fixed", "A.update", "A.disable", "A.destroy"}));
}

TEST_F(DestructionTest, ChildrenGoWithTheirParent) {
  Probe* root = placed("R");
  Probe* child = placed("C", &root->entity());
  Probe* grandchild = placed("G", &child->entity());
  engine.place(root->entity());
  frame();
  dl::Handle<dl::Entity> hg(&grandchild->entity());
  root->entity().destroy();
  EXPECT_FALSE(hg);
  // The mark spreads down the tree during destroy() itself, before the next frame runs the hooks.
  EXPECT_TRUE(child->entity().isDestroyed());
  j.clear();
  frame();
  EXPECT_EQ(only(j, "G."), (Journal{"G.disable", "G.destroy"}));
  EXPECT_EQ(only(j, "C."), (Journal{"C.disable", "C.destroy"}));
  EXPECT_TRUE(scene.entities().empty());
}

TEST_F(DestructionTest, OnDestroyThatDestroysAnotherEntityFinishesInTheSameSafePoint) {
  Probe* a = placed("A");
  Probe* b = placed("B");
  Probe* c = placed("C");
  // The requests chain while the safe point is working: A's hook asks for B, and B's asks for C.
  // The safe point has to go on until no request is left.
  a->on["destroy"] = [&](Probe&) { b->entity().destroy(); };
  b->on["destroy"] = [&](Probe&) { c->entity().destroy(); };
  frame();
  a->entity().destroy();
  j.clear();
  frame();  // B and C still run this frame: they are asked for at the safe point, and go in it
  EXPECT_EQ(only(j, "B."), (Journal{"B.fixed", "B.update", "B.late", "B.disable", "B.destroy"}));
  EXPECT_EQ(only(j, "C."), (Journal{"C.fixed", "C.update", "C.late", "C.disable", "C.destroy"}));
  EXPECT_TRUE(scene.entities().empty());
}

TEST_F(DestructionTest, ChildWhoseOnDestroyDestroysItsParent) {
  Probe* root = placed("R");
  Probe* child = placed("C", &root->entity());
  engine.place(root->entity());
  // The parent's destruction covers its children, including the one whose destroy hook is running.
  // Each hook must still be heard exactly once.
  child->on["destroy"] = [&](Probe&) { root->entity().destroy(); };
  frame();
  child->entity().destroy();
  frame();
  EXPECT_EQ(only(j, "R.destroy").size(), 1u);
  EXPECT_EQ(only(j, "C.destroy").size(), 1u);
  EXPECT_TRUE(scene.entities().empty());
}

TEST_F(DestructionTest, DestroyedComponentLeavesItsEntity) {
  Probe* a = placed("A");
  // addProbe would create another entity, so this second probe is attached by hand and needs its
  // journal and id set.
  auto* keep = a->entity().addComponent<Probe>();
  keep->journal = &j;
  keep->id = std::string("K");
  frame();
  a->destroy();
  // The lookup passes over the marked component at once, though it leaves the component list in
  // the frame below.
  EXPECT_EQ(a->entity().getComponent<Probe>(), keep);
  j.clear();
  frame();
  EXPECT_EQ(only(j, "A."), (Journal{"A.disable", "A.destroy"}));
  EXPECT_EQ(keep->entity().components().size(), 1u);
  EXPECT_EQ(only(j, "K.update").size(), 1u);
}

TEST_F(DestructionTest, DeactivatingAnotherEntityMidIterationSkipsIt) {
  Probe* a = placed("A");
  Probe* b = placed("B");
  placed("C");
  // Deactivation acts at once, unlike destruction: B records disable in the middle of the update
  // pass and misses update and late. C comes after B and must still be reached.
  a->on["update"] = [&](Probe&) { b->entity().setActive(false); };
  frame();
  EXPECT_EQ(only(j, "B."), (Journal{"B.create", "B.enable", "B.start", "B.fixed", "B.disable"}));
  EXPECT_EQ(only(j, "C.update").size(), 1u);
  j.clear();
  // With the old hook in place, A would deactivate B again in the next update.
  a->on.clear();
  b->entity().setActive(true);
  frame();
  // Reactivation brings enable back, but create and start are not repeated.
  EXPECT_EQ(only(j, "B."), (Journal{"B.enable", "B.fixed", "B.update", "B.late"}));
}

TEST_F(DestructionTest, DestroyInOnCreateRunsNoFurtherHooks) {
  Probe* a = addProbe(scene, "A", j);
  a->on["create"] = [](Probe& p) { p.entity().destroy(); };
  engine.place(a->entity());
  frame();
  // Enable never ran, so there is no disable to pair with it.
  EXPECT_EQ(only(j, "A."), (Journal{"A.create", "A.destroy"}));
}

TEST_F(DestructionTest, ReparentingIntoAnotherSceneMovesOwnership) {
  dl::Scene& other = engine.createScene("Other");
  Probe* host = addProbe(other, "Host", j);
  engine.place(host->entity());
  Probe* guest = placed("Guest");
  // Ownership follows the new parent: unloading "Other" takes the guest along, and its first scene
  // ends up empty.
  guest->entity().setParent(&host->entity());
  EXPECT_EQ(guest->entity().scene(), &other);
  // The unload is carried out by the next frame, hence the frame() before the checks.
  engine.unloadSceneAsync("Other");
  frame();
  EXPECT_EQ(only(j, "Guest.destroy").size(), 1u);
  EXPECT_TRUE(scene.entities().empty());
}

}  // namespace
