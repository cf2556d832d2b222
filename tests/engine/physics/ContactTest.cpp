/*
 * Places bodies in a world with movePosition or at creation, steps it, and checks the contact
 * reports the step hands to the handler. A touching pair gives one report per party with opposite
 * normals, so the tests filter the recorded list by the receiving body. That list grows over a
 * whole test, which lets a count of one also show that a lasting touch did not begin again. The
 * replay test stands apart: it builds its own world twice and compares hashes of positions and
 * contact counts.
 */
#include "PhysicsFixture.h"

#include <cstring>

namespace dl::test {
namespace {

using Contacts = PhysicsArena;

TEST_F(Contacts, BodyMovedIntoWallReportsNormalPointingAtEachParty) {
  BodyId player = moved({0, 0}, 0.5f, 2, 1);
  world.movePosition(player, {4.7f, 2}, 0);  // overlaps the right wall (x = 5) by 0.2
  world.step(0.02f);
  auto mine = reportsTo(player);
  auto wall = reportsTo(walls);
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(wall.size(), 1u);
  EXPECT_EQ(mine[0].otherBody, walls);
  EXPECT_EQ(mine[0].otherColliderUserId, kWallId);
  EXPECT_EQ(mine[0].otherOwner, &wallOwner);
  EXPECT_EQ(mine[0].selfColliderUserId, 1u);
  EXPECT_FALSE(mine[0].isTrigger);
  expectNear(mine[0].normal, {-1, 0});  // from the wall towards the player
  expectNear(wall[0].normal, {1, 0});   // from the player towards the wall
  ASSERT_GE(mine[0].pointCount, 1);
  // The circle reaches x = 5.2 and the wall stands at x = 5, so the tolerance accepts a point
  // anywhere in the overlap; y has no such spread.
  EXPECT_NEAR(mine[0].points[0].x, 5, 0.3f);
  EXPECT_NEAR(mine[0].points[0].y, 2, 1e-3f);
  EXPECT_EQ(wall[0].otherBody, player);
  // The body stays where it was put; the contact does not begin again while it stays.
  world.step(0.02f);
  expectNear(world.getTransform(player).position, {4.7f, 2}, 0);
  // The list was not cleared, so a count still at one means the second step added no Begin.
  EXPECT_EQ(reportsTo(player).size(), 1u);
}

TEST_F(Contacts, MovedBodiesAreNeverPushed) {
  BodyId a = moved({0, 0}, 0.5f, 2, 1);
  BodyId b = moved({3, 0}, 0.5f, 3, 2);
  for (int i = 0; i < 10; ++i) {
    // Centres end 0.5 apart while the radii sum to 1, a deep overlap that a pushing solver would
    // separate within ten steps.
    world.movePosition(a, {2.5f, 0}, 30);
    world.step(0.02f);
  }
  // Tolerance 0 demands exact equality: even a tiny correction of either body fails here.
  expectNear(world.getTransform(a).position, {2.5f, 0}, 0);
  EXPECT_NEAR(world.getTransform(a).degrees, 30, 1e-4f);
  expectNear(world.getTransform(b).position, {3, 0}, 0);
  auto toA = reportsTo(a);
  auto toB = reportsTo(b);
  ASSERT_EQ(toA.size(), 1u);
  ASSERT_EQ(toB.size(), 1u);
  expectNear(toA[0].normal, {-1, 0});
  expectNear(toB[0].normal, {1, 0});
}

TEST_F(Contacts, BodyTypesDecideWhoTouches) {
  struct Case {
    BodyType type;
    bool touchesWall;
    bool touchesMoved;
  };
  // Neither the walls nor a Kinematic body is of type Moved, so that pair stays silent; a Moved
  // body on one side is enough for a report.
  const Case cases[] = {{BodyType::Moved, true, true}, {BodyType::Kinematic, false, true}};
  for (const Case& c : cases) {
    // The counts below are per case, so reports from the previous body type must go first.
    reports.clear();
    BodyId probe = world.createBody({c.type, {0, 0}, 0, nullptr});
    world.addCircle(probe, 0.5f, {.userId = 9, .layer = 2});
    BodyId other = moved({-3, 0}, 0.5f, 3, 2);
    // The probe reaches x = 5.3, past the wall at 5, and is far from the other body at -3, so the
    // first count concerns the wall alone.
    world.movePosition(probe, {4.8f, 0}, 0);
    world.step(0.02f);
    EXPECT_EQ(reportsTo(probe).size(), c.touchesWall ? 1u : 0u);
    // Centres are now 0.5 apart with radii summing to 1, and the wall is out of reach.
    world.movePosition(probe, {-2.5f, 0}, 0);
    world.step(0.02f);
    bool touched = false;
    // A Moved probe still has its wall Begin in the list, so the other party is compared instead
    // of counting.
    for (const auto& r : reportsTo(probe)) touched |= r.otherBody == other;
    EXPECT_EQ(touched, c.touchesMoved);
    world.destroyBody(probe);
    world.destroyBody(other);
  }
}

TEST_F(Contacts, TriggerFiresOnceOnEnterAndOnceOnExit) {
  BodyId zone = world.createBody({BodyType::Static, {2, 0}, 0, nullptr});
  // The zone spans x = 1.5 to 2.5. With radius 0.25 and steps of 0.2 the player first overlaps it
  // at x = 1.4 and is clear again at x = 2.8, so both phases fall inside the walk.
  world.addBox(zone, {1, 1}, {.userId = 5, .layer = 4, .isTrigger = true});
  BodyId player = moved({-2, 0}, 0.25f, 2, 1);
  for (int i = 0; i <= 30; ++i) {  // walks from x = -2 through the zone to x = 4, short of the wall
    world.movePosition(player, {-2.0f + i * 0.2f, 0}, 0);
    world.step(0.02f);
  }
  auto enter = reportsTo(player);
  ASSERT_EQ(enter.size(), 1u);
  EXPECT_TRUE(enter[0].isTrigger);
  EXPECT_EQ(enter[0].otherColliderUserId, 5u);
  EXPECT_LT(enter[0].normal.x, 0);  // the player came from the left: normal points from the zone at it
  ASSERT_EQ(reportsTo(zone).size(), 1u);
  EXPECT_GT(reportsTo(zone)[0].normal.x, 0);
  EXPECT_EQ(reportsTo(player, ContactPhase::End).size(), 1u);
  EXPECT_EQ(reportsTo(zone, ContactPhase::End).size(), 1u);
}

TEST_F(Contacts, DisabledCollidersAndLayerMatrixSilenceContacts) {
  // Created already overlapping the wall, up to x = 5.3, so a missing report can come only from
  // the disabled collider.
  BodyId player = moved({4.8f, 0}, 0.5f, 2, 1);
  ColliderId collider = world.colliders(player)[0];
  world.setColliderEnabled(collider, false);
  world.step(0.02f);
  EXPECT_TRUE(reportsTo(player).empty());
  RaycastHit hit;
  // The ray would cross the player's circle at x = 4.3; the miss shows that disabling hides a
  // collider from queries too.
  EXPECT_FALSE(world.raycast({0, 0}, {1, 0}, 10, hit, {world.maskOf({"Player"})}));
  world.setColliderEnabled(collider, true);
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_EQ(reportsTo(player).size(), 1u);
  // The bodies still overlap; forbidding the layer pair is what ends the contact, and it must
  // produce a proper End.
  world.setLayersCollide(world.layerIndex("Player"), world.layerIndex("Wall"), false);
  world.step(0.02f);
  world.step(0.02f);
  EXPECT_EQ(reportsTo(player, ContactPhase::End).size(), 1u);
  // At 4.7 the circle still crosses the wall, so the layer matrix alone keeps this quiet; the one
  // Begin counted is the earlier one.
  world.movePosition(player, {4.7f, 0}, 0);
  world.step(0.02f);
  EXPECT_EQ(reportsTo(player).size(), 1u);  // no new Begin
}

TEST_F(Contacts, DestroyingBodiesInsideTheHandlerIsSafe) {
  BodyId a = moved({0, 0}, 0.5f, 2, 1);
  BodyId b = moved({0, 0}, 0.5f, 3, 2);
  BodyId c = moved({0, 0}, 0.5f, 3, 3);
  std::vector<ContactReport> seen;
  world.setContactHandler([&](const ContactReport& r) {
    // Stores a copy before anything is destroyed, so the checks after the step do not depend on
    // the reported bodies being alive.
    seen.push_back(r);
    if (r.phase != ContactPhase::Begin) return;
    world.destroyBody(r.otherBody);  // the first report kills its other party
    // The other party may itself be the walls, and later Begins come back here, so destroyBody can
    // receive an id that is already dead.
    world.destroyBody(walls);
  });
  // All three share one spot on the wall, so they overlap each other as well as the wall and
  // several reports compete in one step.
  for (BodyId id : {a, b, c}) world.movePosition(id, {4.8f, 0}, 0);
  world.step(0.02f);
  ASSERT_FALSE(seen.empty());
  BodyId first = seen[0].otherBody;
  // Once a body is dead, no later report may be addressed to it, even one for a touch found in the
  // same step.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i].selfBody, first);
  EXPECT_FALSE(world.isValid(first));
  EXPECT_FALSE(world.isValid(walls));
  world.step(0.02f);  // nothing left that refers to the dead bodies
  EXPECT_GE(world.bodyCount(), 1);
}

// Same inputs, same outcome: 600 steps of bouncing bodies hashed twice.
uint64_t replayHash() {
  // World, seed and hash are all local, so two calls share no state here.
  PhysicsWorld world;
  world.setLayerName(1, "Wall");
  BodyId walls = world.createBody({BodyType::Static, {}, 0, nullptr});
  const Vec2 corners[] = {{-5, -9}, {5, -9}, {5, 9}, {-5, 9}};
  world.addEdges(walls, corners, true, {.layer = 1});
  uint64_t contacts = 0;
  world.setContactHandler([&](const ContactReport& r) { contacts += r.phase == ContactPhase::Begin ? 1 : 0; });
  uint32_t seed = 12345;
  // The unsigned product wraps modulo 2^32, and the division scales it to the range 0 to 1. A
  // fixed seed gives both runs the same sequence.
  auto rnd = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
  std::vector<BodyId> bodies;
  std::vector<Vec2> vel;
  for (int i = 0; i < 60; ++i) {
    // Braces evaluate left to right, which fixes the order of the draws. Centres stay within 4 and
    // 8 of the origin, clear of the walls at 5 and 9.
    bodies.push_back(world.createBody({BodyType::Moved, {rnd() * 8 - 4, rnd() * 16 - 8}, 0, nullptr}));
    world.addCircle(bodies.back(), 0.3f, {.userId = uint64_t(i), .layer = 2});
    vel.push_back(Vec2{rnd() - 0.5f, rnd() - 0.5f}.normalized() * 4);
  }
  QueryFilter wallsOnly{world.maskOf({"Wall"})};
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (int s = 0; s < 600; ++s) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Vec2 p = world.getTransform(bodies[i]).position;
      float len = vel[i].length() * 0.02f;
      RaycastHit hit;
      // The bounce is decided before the move, so this step already travels along the reflected
      // velocity. Other discs are masked out of the cast: they pass through each other but still
      // add contacts.
      if (world.circleCast(p, 0.3f, vel[i].normalized(), len, hit, wallsOnly)) vel[i] = Vec2::reflect(vel[i], hit.normal);
      world.movePosition(bodies[i], p + vel[i] * 0.02f, s * 3.0f);
    }
    world.step(0.02f);
    for (BodyId b : bodies) {
      Vec2 p = world.getTransform(b).position;
      uint32_t bits[2];
      // Hashing the raw bits makes a difference in the last bit of a float count, which a
      // tolerance would hide.
      std::memcpy(bits, &p, sizeof bits);
      mix(bits[0]);
      mix(bits[1]);
    }
    // Mixing the running total in at each step also catches contacts that arrive in a different
    // step.
    mix(contacts);
  }
  // Guards against a run where nothing touches, which would hash the same twice and prove little.
  EXPECT_GT(contacts, 100u);
  return h;
}

TEST(PhysicsReplay, SixHundredStepsHashTheSame) { EXPECT_EQ(replayHash(), replayHash()); }

}  // namespace
}  // namespace dl::test
