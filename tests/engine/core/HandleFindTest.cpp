// Weak handles (also through multiple inheritance and interfaces) and finding by tag and component type.
#include <gtest/gtest.h>

#include "Probe.h"

using namespace dltest;

namespace {

struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};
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
  engine.runFrame(0.f);  // freed now
  EXPECT_EQ(hm.get(), nullptr);
  EXPECT_EQ(hi.get(), nullptr);
  EXPECT_EQ(he.get(), nullptr);
}

TEST_F(HandleTest, DefaultAndUnownedHandlesAreNull) {
  dl::Handle<dl::Entity> none;
  EXPECT_FALSE(none);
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
  engine.place(*parentOff);
  EXPECT_EQ(engine.findWithTag("Enemy"), on);
  EXPECT_EQ(engine.findAllWithTag("Enemy"), (std::vector<dl::Entity*>{on}));
  EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
  EXPECT_EQ(engine.findComponents<Other>().size(), 1u);
  EXPECT_EQ(engine.findComponents<Other>(true).size(), 4u);
  EXPECT_EQ(engine.findComponent<Other>()->entityPtr(), on);
  EXPECT_EQ(engine.findComponent<Multi>(true), nullptr);
  on->destroy();
  EXPECT_EQ(engine.findWithTag("Enemy"), nullptr);
  EXPECT_EQ(engine.findComponent<Other>(), nullptr);
  EXPECT_EQ(engine.findComponent<Other>(true)->entityPtr(), off);
}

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
  EXPECT_EQ(b->findChild("../../A"), a);
  EXPECT_EQ(b->path(), "Root/A/B");
  EXPECT_EQ(root->findChild("A/Nope"), nullptr);
  EXPECT_EQ(b->getComponentInParent<Other>(), b->getComponent<Other>());
}

}  // namespace
