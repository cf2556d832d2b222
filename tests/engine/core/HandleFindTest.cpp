// Weak handles (also through multiple inheritance and interfaces) and finding by tag and component type.
#include <gtest/gtest.h>

#include "Probe.h"

using namespace dltest;

namespace {

// Has a virtual destructor and data, so it takes up real room ahead of Component in Multi.
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};
// Unrelated to Component, so a handle to it has to find the owning component by a cast across the
// bases.
struct IValue {
  virtual ~IValue() = default;
  virtual int value() const = 0;
};
// Component is not the first base: every cast between the bases moves the pointer.
struct Multi : Padding, dl::Component, IValue {
  int value() const override { return 7; }
};
struct Other : dl::Component {};

class HandleTest : public ::testing::Test {
 protected:
  dl::Engine engine;
  dl::Scene& scene = engine.createScene("Test");
};

TEST_F(HandleTest, HandlesGoNullWhenTheTargetIsDestroyedAndStayNullAfterItIsFreed) {
  dl::Entity* e = scene.createEntity("E");
  auto* m = e->addComponent<Multi>();
  engine.place(*e);
  dl::Handle<Multi> hm(m);
  dl::Handle<dl::Component> hc = hm;
  // This handle starts from a bare interface pointer, the next one from a handle to the concrete
  // type. Both must arrive at the same adjusted address.
  dl::Handle<IValue> hi(static_cast<IValue*>(m));
  dl::Handle<IValue> fromDerived = hm;
  dl::Handle<dl::Entity> he(e);
  ASSERT_TRUE(hi);
  EXPECT_EQ(hm.get(), m);
  EXPECT_EQ(hc.get(), static_cast<dl::Component*>(m));
  EXPECT_EQ(hi->value(), 7);
  EXPECT_EQ(fromDerived.get(), static_cast<IValue*>(m));
  EXPECT_TRUE(hc == hm.get());
  e->destroy();
  EXPECT_FALSE(hm);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hi);
  EXPECT_FALSE(he);
  // Before this frame the target was marked but still in memory. From here on a handle must answer
  // null without reading the freed object.
  engine.runFrame(0.f);  // freed now
  EXPECT_EQ(hm.get(), nullptr);
  EXPECT_EQ(hi.get(), nullptr);
  EXPECT_EQ(he.get(), nullptr);
}

TEST_F(HandleTest, DefaultAndUnownedHandlesAreNull) {
  dl::Handle<dl::Entity> none;
  EXPECT_FALSE(none);
  // With no scene owning it, the entity gives a handle nothing to track, so the handle is null
  // although the object is alive.
  dl::Entity loose;  // not owned by a scene
  dl::Handle<dl::Entity> h(&loose);
  EXPECT_FALSE(h);
  dl::Handle<IValue> ni(static_cast<IValue*>(nullptr));
  EXPECT_FALSE(ni);
}

class FindTest : public ::testing::Test {
 protected:
  Journal j;
  dl::Engine engine;
  dl::Scene& scene = engine.createScene("Test");
  // Activity is set before placing, so an inactive entity enters the world already inactive. A
  // child is not placed by itself but comes in with its parent.
  dl::Entity* make(const std::string& name, const std::string& tag, bool active, dl::Entity* parent = nullptr) {
    dl::Entity* e = scene.createEntity(name, parent);
    e->setTag(tag);
    e->addComponent<Other>();
    e->setActive(active);
    if (!parent) engine.place(*e);
    return e;
  }
};

TEST_F(FindTest, ByTagAndByTypeSkipInactiveUnlessAsked) {
  dl::Entity* off = make("Off", "Enemy", false);
  dl::Entity* on = make("On", "Enemy", true);
  dl::Entity* parentOff = make("P", "Untagged", false);
  make("Kid", "Enemy", true, parentOff);  // active itself, inactive in the hierarchy
  // Placed again now that the child is attached.
  engine.place(*parentOff);
  EXPECT_EQ(engine.findWithTag("Enemy"), on);
  EXPECT_EQ(engine.findAllWithTag("Enemy"), (std::vector<dl::Entity*>{on}));
  EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
  EXPECT_EQ(engine.findComponents<Other>().size(), 1u);
  // Asking for inactive ones too gives Off, On, P and Kid. The default gives On alone, as Kid is
  // hidden by its inactive parent.
  EXPECT_EQ(engine.findComponents<Other>(true).size(), 4u);
  EXPECT_EQ(engine.findComponent<Other>()->entityPtr(), on);
  EXPECT_EQ(engine.findComponent<Multi>(true), nullptr);
  on->destroy();
  EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
  EXPECT_EQ(engine.findComponent<Other>(), nullptr);
  // The destroyed entity is passed over even when inactive ones are wanted, so the answer moves to
  // Off, the first one made.
  EXPECT_EQ(engine.findComponent<Other>(true)->entityPtr(), off);
}

// Being created in a scene is not enough: tag and type searches see an entity once it has been
// placed.
TEST_F(FindTest, DetachedEntitiesAreNotInTheWorldYet) {
  dl::Entity* loose = scene.createEntity("Loose");
  loose->setTag("Player");
  loose->addComponent<Other>();
  EXPECT_EQ(engine.findWithTag("Player"), nullptr);
  EXPECT_EQ(engine.findComponent<Other>(), nullptr);
  engine.place(*loose);
  EXPECT_EQ(engine.findWithTag("Player"), loose);
}

TEST_F(FindTest, EntityLookupsByPath) {
  dl::Entity* root = make("Root", "Untagged", true);
  dl::Entity* a = make("A", "Untagged", true, root);
  dl::Entity* b = make("B", "Untagged", true, a);
  EXPECT_EQ(engine.findByPath("Root/A/B"), b);
  EXPECT_EQ(root->findChild("A/B"), b);
  // Each ".." climbs one level: from B to A, then to Root, from where "A" is looked up as a child.
  EXPECT_EQ(b->findChild("../../A"), a);
  EXPECT_EQ(b->path(), "Root/A/B");
  EXPECT_EQ(root->findChild("A/Nope"), nullptr);
  // The search starts at the entity itself, so B's own component wins over those of A and Root.
  EXPECT_EQ(b->getComponentInParent<Other>(), b->getComponent<Other>());
}

}  // namespace

namespace {

// Implements the same interface as Multi with a different layout, as there is no Padding in front.
// A cast offset remembered for one type would give a wrong pointer for the other.
struct OtherValue : dl::Component, IValue {
  int value() const override { return 9; }
};

// Lookups remember their answers (and the casts their offsets): the answers must follow every change
// of the component list, for concrete types and interfaces alike.
TEST_F(FindTest, ComponentLookupsFollowTheComponentList) {
  dl::Entity* e = scene.createEntity("E");
  engine.place(*e);
  // These early misses matter: they give the entity a "not found" answer to remember, which the
  // add below must undo.
  EXPECT_EQ(e->getComponent<IValue>(), nullptr);
  EXPECT_EQ(e->getComponent<Multi>(), nullptr);
  auto* m = e->addComponent<Multi>();
  ASSERT_EQ(e->getComponent<IValue>(), static_cast<IValue*>(m)) << "a remembered miss is forgotten on add";
  EXPECT_EQ(e->getComponent<IValue>()->value(), 7);
  EXPECT_EQ(e->getComponent<dl::Component>(), static_cast<dl::Component*>(m));
  auto* o = e->addComponent<OtherValue>();
  EXPECT_EQ(e->getComponent<IValue>()->value(), 7) << "the first in order";
  EXPECT_EQ(e->getComponents<IValue>().size(), 2u);
  // From here the interface lookup must move on to the next match, so value() changes from 7 to 9
  // before anything is freed.
  m->destroy();
  ASSERT_NE(e->getComponent<IValue>(), nullptr) << "a component marked for destruction is passed over at once";
  EXPECT_EQ(e->getComponent<IValue>()->value(), 9);
  EXPECT_EQ(e->getComponent<Multi>(), nullptr);
  engine.runFrame(0.f);
  EXPECT_EQ(e->getComponent<IValue>(), static_cast<IValue*>(o));
  // OtherValue does not derive from Other, so it does not match.
  EXPECT_EQ(e->getComponent<Other>(), nullptr);
  // More types asked than the entity remembers: the oldest answers are looked up again.
  e->addComponent<Other>();
  // Six types are asked in turn over three rounds, so answers pushed out in one round are needed
  // again in the next. Multi and Padding must keep missing, since the one component that had them
  // is gone.
  for (int round = 0; round < 3; ++round) {
    EXPECT_NE(e->getComponent<Other>(), nullptr);
    EXPECT_NE(e->getComponent<OtherValue>(), nullptr);
    EXPECT_EQ(e->getComponent<Multi>(), nullptr);
    EXPECT_NE(e->getComponent<IValue>(), nullptr);
    EXPECT_NE(e->getComponent<dl::Component>(), nullptr);
    EXPECT_EQ(e->getComponent<Padding>(), nullptr);
  }
}

}  // namespace
