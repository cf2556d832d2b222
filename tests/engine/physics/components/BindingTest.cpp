// The entity binding of the physics world: bodies follow entity transforms, contacts reach the
// components of both parties, rigidbodies on parents, removal, and queries in entity terms.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/physics/components/Colliders.h"
#include "engine/physics/components/PhysicsModule.h"

namespace dl::test {
namespace {

// Records every contact hook it hears.
class ContactProbe : public Component {
 public:
  // Kept apart so that a test can show a report came through one hook and not the other.
  std::vector<ContactInfo> contacts, triggers;

 protected:
  void onContactEnter(const ContactInfo& c) override { contacts.push_back(c); }
  void onTriggerEnter(const ContactInfo& c) override { triggers.push_back(c); }
};

class Binding : public ::testing::Test {
 protected:
  Engine engine;
  // The engine must be declared before these two references, because members are initialised in
  // order and both come from it.
  PhysicsModule& physics = engine.addModule<PhysicsModule>();
  Scene& scene = engine.createScene("Physics");

  // Creates the entity without placing it. Tests finish adding components, then call engine.place
  // on the root, which brings its children along.
  Entity* make(const char* name, Vec2 at, Entity* parent = nullptr) {
    Entity* e = scene.createEntity(name, parent);
    e->setPosition({at.x, at.y, 0});
    return e;
  }
  // A vertical wall segment at x from y -3 to 3.
  Entity* wall(float x) {
    Entity* w = make("Wall", {x, 0});
    w->addComponent<EdgeCollider2D>()->points = {{0, -3}, {0, 3}};
    w->addComponent<ContactProbe>();
    return w;
  }
  Entity* disc(const char* name, Vec2 at, float radius, bool moving, bool trigger = false) {
    Entity* e = make(name, at);
    // The rigidbody decides the kind of body: with it the disc can touch static walls, without it
    // the collider is static.
    if (moving) e->addComponent<Rigidbody2D>();
    auto* c = e->addComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    e->addComponent<ContactProbe>();
    return e;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.runFrame(0.02f);
  }
  static ContactProbe& probe(Entity* e) { return *e->getComponent<ContactProbe>(); }
};

TEST_F(Binding, MovedBodyTouchingWallReachesBothWithNormalsTowardsEach) {
  Entity* w = wall(3);
  Entity* p = disc("Player", {0, 0}, 0.5f, true);
  engine.place(*w);
  engine.place(*p);
  // The first step lets both join while 2.5 apart, so the contact checked later comes from the
  // move alone.
  step();
  EXPECT_TRUE(probe(p).contacts.empty());
  p->setPosition({2.7f, 1, 0});  // overlaps the wall by 0.2
  step();
  ASSERT_EQ(probe(p).contacts.size(), 1u);
  ASSERT_EQ(probe(w).contacts.size(), 1u);
  const ContactInfo& mine = probe(p).contacts[0];
  const ContactInfo& theirs = probe(w).contacts[0];
  // The other party is held through a handle, hence get() to compare it with the entity.
  EXPECT_EQ(mine.other.get(), w);
  EXPECT_EQ(theirs.other.get(), p);
  EXPECT_FALSE(mine.isTrigger);
  EXPECT_NEAR(mine.normal.x, -1, 1e-3f);  // from the wall towards the player
  EXPECT_NEAR(theirs.normal.x, 1, 1e-3f);
  EXPECT_NEAR(mine.point.x, 3, 0.3f);
  EXPECT_EQ(mine.selfCollider, p->getComponent<CircleCollider2D>()->physicsId());
  EXPECT_EQ(mine.otherCollider, w->getComponent<EdgeCollider2D>()->physicsId());
  step(3);  // staying in contact does not begin it again
  EXPECT_EQ(probe(p).contacts.size(), 1u);
}

TEST_F(Binding, TriggersReportThroughTheTriggerHook) {
  Entity* zone = disc("Zone", {2, 0}, 0.5f, false, true);
  Entity* p = disc("Player", {0, 0}, 0.5f, true);
  engine.place(*zone);
  engine.place(*p);
  step();
  // The player now covers x = 1 to 2 and the zone starts at 1.5, so they overlap by half a unit.
  p->setPosition({1.5f, 0, 0});
  step();
  ASSERT_EQ(probe(zone).triggers.size(), 1u);
  ASSERT_EQ(probe(p).triggers.size(), 1u);
  // A trigger touch must not also arrive as an ordinary contact.
  EXPECT_TRUE(probe(p).contacts.empty());
  EXPECT_TRUE(probe(p).triggers[0].isTrigger);
  EXPECT_EQ(probe(zone).triggers[0].other.get(), p);
}

TEST_F(Binding, StaticBodiesFollowTheirEntities) {
  // Walls laid out after they joined the world (and walls under a moved parent) are where the entity is.
  Entity* holder = make("Holder", {0, 0});
  // The collider is on the child while the tests below move and scale its parent, so the change
  // has to travel down the hierarchy to the body.
  Entity* w = make("Wall", {0, 0}, holder);
  w->addComponent<BoxCollider2D>()->size = {1, 1};
  engine.place(*holder);
  step();
  holder->setPosition({4, 0, 0});
  step();
  PhysicsHit hit;
  // This ray passes through the old place at x = 0; the miss shows the body moved and left nothing
  // behind.
  EXPECT_FALSE(physics.raycast({0, 2}, {0, -1}, 4, hit));
  ASSERT_TRUE(physics.raycast({4, 2}, {0, -1}, 4, hit));
  EXPECT_EQ(hit.entity, w);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  holder->setLocalScale({3, 3, 1});  // the shape follows the scale as well
  step();
  ASSERT_TRUE(physics.raycast({4, 2}, {0, -1}, 4, hit));
  // Half the size of 1 put the top at 0.5; a scale of 3 lifts it to 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(Binding, RigidbodyOnParentMovesChildCollidersAndHearsTheirContacts) {
  Entity* w = wall(3);
  Entity* enemy = make("Enemy", {0, 0});
  enemy->addComponent<Rigidbody2D>();
  enemy->addComponent<CircleCollider2D>()->radius = 0.3f;
  enemy->addComponent<ContactProbe>();
  Entity* shield = make("Shield", {1, 0}, enemy);  // touches the body collider: no self-contact
  // Centred at x = 1, it covers 0.2 to 1.8 and overlaps the parent's circle, which ends at 0.3.
  // Both belong to one body, so that overlap stays silent, and the wall at 3 is still out of
  // reach.
  shield->addComponent<CircleCollider2D>()->radius = 0.8f;
  shield->addComponent<ContactProbe>();
  engine.place(*w);
  engine.place(*enemy);
  step(2);
  EXPECT_TRUE(probe(enemy).contacts.empty());
  EXPECT_TRUE(probe(shield).contacts.empty());
  enemy->setPosition({1.5f, 0, 0});  // the shield (now at 2.5, radius 0.8) reaches the wall
  step();
  // The parent's own circle ends at x = 1.8 and the shield's at 3.3, so the shield's collider
  // alone touches the wall.
  ASSERT_EQ(probe(shield).contacts.size(), 1u);
  ASSERT_EQ(probe(enemy).contacts.size(), 1u);  // the rigidbody's entity hears its child's contact
  EXPECT_EQ(probe(enemy).contacts[0].other.get(), w);
  // The parent's copy still names the child's collider, so a listener can tell which part was
  // touched.
  EXPECT_EQ(probe(enemy).contacts[0].selfCollider, shield->getComponent<CircleCollider2D>()->physicsId());
  ASSERT_EQ(probe(w).contacts.size(), 1u);
  // The wall is told once, and about the entity that owns the collider, not the one with the
  // rigidbody.
  EXPECT_EQ(probe(w).contacts[0].other.get(), shield);
}

TEST_F(Binding, DisablingOrDestroyingRemovesTheBody) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*remove)(Entity&);
  };
  const Case cases[] = {
      {"deactivate", [](Entity& e) { e.setActive(false); }},
      {"disable collider", [](Entity& e) { e.getComponent<Collider2D>()->setEnabled(false); }},
      {"destroy entity", [](Entity& e) { e.destroy(); }},
      {"destroy collider", [](Entity& e) { e.getComponent<Collider2D>()->destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity* target = disc("Target", {0, 0}, 0.5f, false);
    // Some cases destroy the entity, after which the raw pointer must not be used; the handle
    // tells whether it is still there.
    Handle<Entity> alive(target);
    engine.place(*target);
    step();
    PhysicsHit hit;
    // Shows the ray does hit beforehand; without this, the misses below would prove nothing.
    ASSERT_TRUE(physics.raycast({-2, 0}, {1, 0}, 4, hit));
    EXPECT_EQ(hit.entity, target);
    c.remove(*target);
    EXPECT_FALSE(physics.raycast({-2, 0}, {1, 0}, 4, hit));  // at once, even before the safe point
    step();
    EXPECT_FALSE(physics.raycast({-2, 0}, {1, 0}, 4, hit));
    // The target is the one entity with a collider in the scene, so any count above zero is its
    // leftover body.
    EXPECT_EQ(physics.bodyCount(), 0u);
    // Cases that remove only the collider or switch something off leave the entity behind; it goes
    // before the next target is made.
    if (Entity* left = alive.get()) left->destroy();
    step();
  }
}

TEST_F(Binding, DisablingTheRigidbodyMakesTheBodyStatic) {
  Entity* w = wall(3);
  Entity* p = disc("Player", {0, 0}, 0.5f, true);
  engine.place(*w);
  engine.place(*p);
  step();
  p->getComponent<Rigidbody2D>()->setEnabled(false);
  p->setPosition({2.7f, 0, 0});
  step();  // a static body moved onto a static wall: no contact between static bodies
  EXPECT_TRUE(probe(p).contacts.empty());
  // Nothing moves here: the overlap of 0.2 left from before must begin as a contact once the body
  // can touch static ones again.
  p->getComponent<Rigidbody2D>()->setEnabled(true);
  step();
  EXPECT_EQ(probe(p).contacts.size(), 1u);
}

TEST_F(Binding, QueriesReturnTheEntity) {
  Entity* a = disc("A", {2, 0}, 0.5f, false);
  Entity* b = disc("B", {4, 0}, 0.5f, true);
  Entity* zone = disc("Zone", {6, 0}, 0.5f, false, true);
  a->setLayer(1);
  for (Entity* e : {a, b, zone}) engine.place(*e);
  step();
  PhysicsHit hits[5];
  int n = physics.circleCastAll({0, 0}, 0.25f, {1, 0}, 10, hits);
  ASSERT_EQ(n, 2);  // triggers are skipped unless asked
  EXPECT_EQ(hits[0].entity, a);
  EXPECT_EQ(hits[1].entity, b);
  EXPECT_EQ(hits[0].collider, a->getComponent<Collider2D>());
  // Disc A starts at x = 1.5 and the cast circle's radius of 0.25 takes the rest: 1.25.
  EXPECT_NEAR(hits[0].distance, 1.25f, 1e-3f);
  // The last argument asks for triggers, which adds the zone to the two solid discs.
  EXPECT_EQ(physics.circleCastAll({0, 0}, 0.25f, {1, 0}, 10, hits, kAllLayers, true), 3);
  EXPECT_EQ(physics.circleCastAll({0, 0}, 0.25f, {1, 0}, 10, hits, ~(1u << 1)), 1);  // layer 1 masked out
  EXPECT_EQ(hits[0].entity, b);
  // The circle covers x = 1.4 to 4.6 and meets both solid discs; the zone begins at 5.5.
  n = physics.overlapCircle({3, 0}, 1.6f, hits);
  EXPECT_EQ(n, 2);
  // A layer changed after the collider joined is followed.
  a->setLayer(2);
  step();
  // The mask is the one that hid A before, so a second hit means the running body took the new
  // layer.
  EXPECT_EQ(physics.circleCastAll({0, 0}, 0.25f, {1, 0}, 10, hits, ~(1u << 1)), 2);
}

TEST_F(Binding, EdgePointsChangedAtRunTimeAreRebuilt) {
  Entity* top = make("Top", {0, 0});
  auto* edge = top->addComponent<EdgeCollider2D>();
  // Assigned directly because the collider has not joined the world yet; the later change goes
  // through setPoints instead.
  edge->points = {{-3, 2}, {3, 2}};
  engine.place(*top);
  step();
  PhysicsHit hit;
  ASSERT_TRUE(physics.raycast({0, 0}, {0, 1}, 10, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3f);
  edge->setPoints({{-3, 5}, {3, 5}});
  // No step runs in between, so the shape must be rebuilt at once. The old edge at y = 2 would be
  // hit first if it were still there.
  ASSERT_TRUE(physics.raycast({0, 0}, {0, 1}, 10, hit));
  EXPECT_NEAR(hit.point.y, 5, 1e-3f);
}

}  // namespace
}  // namespace dl::test
