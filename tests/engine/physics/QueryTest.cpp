/*
 * Runs rays, circle casts, collider casts and overlaps against shapes at known places and compares
 * the hits with distances worked out by hand. Most tests share the arena plus one solid circle and
 * one trigger circle, and narrow the targets with a layer mask. Hits are expected nearest first,
 * with a distance along the cast and a normal facing the caster. No step is needed: the queries
 * see bodies as soon as they are created.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace dl::test {
namespace {

class Queries : public PhysicsArena {
 protected:
  void SetUp() override {
    PhysicsArena::SetUp();
    // The solid circle spans x = 1.5 to 2.5 and the trigger x = 0.75 to 1.25, so from the left the
    // trigger comes first whenever triggers are asked for.
    enemy = moved({2, 0}, 0.5f, 3, 2);
    pickup = moved({1, 0}, 0.25f, 4, 3, true);
  }
  BodyId enemy, pickup;
};

TEST_F(Queries, RayOffWallAtRightAngleAnd45Degrees) {
  struct Case {
    Vec2 dir;
    Vec2 point;
    float distance;
    Vec2 reflected;
  };
  const float s = std::sqrt(0.5f);
  // A diagonal ray covers s = 0.7071 in x per unit of length, so it meets the wall at x = 5 after
  // 5 / s, about 7.07.
  const Case cases[] = {
      {{0, 1}, {0, 9}, 9, {0, -1}},
      {{s, s}, {5, 5}, 5 / s, {-s, s}},
      {{-s, -s}, {-5, -5}, 5 / s, {s, -s}},
  };
  QueryFilter wallMask{world.maskOf({"Wall"})};
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0}, c.dir, 30, hit, wallMask));
    expectNear(hit.point, c.point);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The fraction is relative to the requested length: 9 of 30 gives 0.3 for the upward ray.
    EXPECT_NEAR(hit.fraction, c.distance / 30, 1e-5f);
    EXPECT_EQ(hit.colliderUserId, kWallId);
    EXPECT_EQ(hit.owner, &wallOwner);
    EXPECT_EQ(hit.body, walls);
    // Dividing by s turns the diagonal's x into 1 or -1, so the normal is the side wall's,
    // pointing back into the arena.
    Vec2 expectedNormal = c.dir.y == 1 ? Vec2{0, -1} : Vec2{-c.dir.x / s, 0};
    expectNear(hit.normal, expectedNormal);
    expectNear(PhysicsWorld::reflect(c.dir, hit.normal), c.reflected);
  }
}

// One table for rays, circle casts and overlaps against masks and the trigger option.
TEST_F(Queries, LayerMasksAndTriggers) {
  struct Case {
    std::vector<std::string> layers;
    bool triggers;
    uint64_t rayId;  // 0: no hit
    float rayDistance;
    float castDistance;  // circle of radius 0.2
    int overlaps;        // circle at (1.5, 0) radius 0.6
  };
  // From x = -3 the solid circle's edge at 1.5 is 4.5 away and the trigger's at 0.75 is 3.75 away;
  // the cast circle stops its radius of 0.2 sooner. The overlap circle covers x = 0.9 to 2.1 and
  // so reaches both. An empty list of layers matches nothing.
  const Case cases[] = {
      {{"Default", "Wall", "Enemy", "Pickup"}, false, 2, 4.5f, 4.3f, 1},
      {{"Default", "Wall", "Enemy", "Pickup"}, true, 3, 3.75f, 3.55f, 2},
      {{"Wall"}, true, kWallId, 8, 7.8f, 0},
      {{"Pickup"}, false, 0, 0, 0, 0},
      {{"Pickup"}, true, 3, 3.75f, 3.55f, 1},
      {{}, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    QueryFilter f{world.maskOf(c.layers), c.triggers};
    RaycastHit ray, cast;
    bool rayHit = world.raycast({-3, 0}, {1, 0}, 20, ray, f);
    bool castHit = world.circleCast({-3, 0}, 0.2f, {1, 0}, 20, cast, f);
    ASSERT_EQ(rayHit, c.rayId != 0);
    ASSERT_EQ(castHit, c.rayId != 0);
    if (rayHit) {
      EXPECT_EQ(ray.colliderUserId, c.rayId);
      EXPECT_NEAR(ray.distance, c.rayDistance, 1e-4f);
      EXPECT_EQ(cast.colliderUserId, c.rayId);
      EXPECT_NEAR(cast.distance, c.castDistance, 1e-4f);
      expectNear(cast.normal, {-1, 0});
    }
    OverlapHit found[4];
    EXPECT_EQ(world.overlapCircle({1.5f, 0}, 0.6f, found, f), c.overlaps);
  }
}

TEST_F(Queries, CircleCastHitsCornerAndBoxExactly) {
  BodyId box = world.createBody({BodyType::Static, {0, -4}, 0, nullptr});
  world.addBox(box, {2, 2}, {.userId = 7, .layer = 3});
  RaycastHit hit;
  // Straight down onto the box's top face.
  ASSERT_TRUE(world.circleCast({0, 0}, 0.5f, {0, -1}, 10, hit, {world.maskOf({"Enemy"})}));
  EXPECT_EQ(hit.colliderUserId, 7u);
  // The top face is at y = -3 and the circle's lower edge starts at -0.5, which leaves 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  expectNear(hit.point, {0, -3});
  expectNear(hit.normal, {0, 1});
  // Grazing the corner (-1, -3): the circle's centre passes at x = -1.3, touching at height -3 + 0.4.
  ASSERT_TRUE(world.circleCast({-1.3f, 0}, 0.5f, {0, -1}, 10, hit, {world.maskOf({"Enemy"})}));
  expectNear(hit.point, {-1, -3});
  // The corner is 0.3 to the side of a circle of radius 0.5, so the centre stops 0.4 above it, at
  // y = -2.6. The normal is that offset over the radius, (-0.3, 0.4) / 0.5.
  EXPECT_NEAR(hit.distance, 2.6f, 1e-4f);
  expectNear(hit.normal, {-0.6f, 0.8f});
}

TEST_F(Queries, CastsStartingInsideHitAtDistanceZero) {
  BodyId box = world.createBody({BodyType::Static, {0, 4}, 0, nullptr});
  world.addBox(box, {2, 2}, {.userId = 7, .layer = 3});
  const Vec2 dir{0.6f, 0.8f};
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0.2f, 4}, dir, 10, hit));
  EXPECT_EQ(hit.colliderUserId, 7u);
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.fraction, 0);
  expectNear(hit.point, {0.2f, 4});
  // A start inside a shape has no surface to take a normal from, so the reversed cast direction
  // stands in for it.
  expectNear(hit.normal, -dir);
  // Inside the enemy circle.
  ASSERT_TRUE(world.circleCast({2.1f, 0}, 0.1f, dir, 10, hit));
  EXPECT_EQ(hit.colliderUserId, 2u);
  EXPECT_EQ(hit.distance, 0);
  expectNear(hit.normal, -dir);
  // A circle cast whose circle already overlaps the wall.
  ASSERT_TRUE(world.circleCast({4.8f, -6}, 0.5f, {-1, 0}, 1, hit, {world.maskOf({"Wall"})}));
  EXPECT_EQ(hit.colliderUserId, kWallId);
  EXPECT_EQ(hit.distance, 0);
  expectNear(hit.normal, {1, 0});
  // A ray starting on the wall's surface and leaving it does not hit that wall.
  ASSERT_TRUE(world.raycast({5, -6}, {-1, 0}, 20, hit, {world.maskOf({"Wall"})}));
  expectNear(hit.point, {-5, -6});
}

TEST_F(Queries, ZeroLengthCastIsAnOverlapTestAtTheStart) {
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({2.2f, 0.1f}, {1, 0}, 0, hit));
  EXPECT_EQ(hit.colliderUserId, 2u);
  EXPECT_EQ(hit.distance, 0);
  // With no length there is no direction to reverse, so the normal is zero, unlike in the longer
  // casts that start inside.
  expectNear(hit.normal, {0, 0});
  // A zero direction is handled like a zero length, even though a distance is given.
  EXPECT_FALSE(world.raycast({3, 3}, {0, 0}, 5, hit));  // zero direction, nothing there
  // The circle reaches x = 5.1 and touches the wall; from x = 4 below it reaches 4.3 and does not.
  ASSERT_TRUE(world.circleCast({4.8f, 3}, 0.3f, {1, 0}, 0, hit, {world.maskOf({"Wall"})}));
  EXPECT_EQ(hit.colliderUserId, kWallId);
  EXPECT_FALSE(world.circleCast({4.0f, 3}, 0.3f, {1, 0}, 0, hit, {world.maskOf({"Wall"})}));
}

TEST_F(Queries, FullBufferKeepsTheNearestHitsSorted) {
  // Ids 10 to 14 run from x = -4 to x = -2, so the highest id is nearest to a ray coming from the
  // right.
  for (int i = 0; i < 5; ++i) moved({-4.0f + i * 0.5f, 5}, 0.1f, 3, 10 + i);
  RaycastHit all[8];
  QueryFilter f{world.maskOf({"Enemy", "Wall"})};
  // From the right: the wall behind, then circles 14, 13, ... ; one hit per collider.
  ASSERT_EQ(world.raycastAll({4, 5}, {-1, 0}, 20, all, f), 6);
  EXPECT_EQ(all[0].colliderUserId, 14u);
  EXPECT_EQ(all[4].colliderUserId, 10u);
  EXPECT_EQ(all[5].colliderUserId, kWallId);
  for (int i = 1; i < 6; ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
  RaycastHit two[2];
  // Six colliders lie on the ray but two fit, and they must be the two nearest, not the first two
  // found.
  ASSERT_EQ(world.raycastAll({4, 5}, {-1, 0}, 20, two, f), 2);
  EXPECT_EQ(two[0].colliderUserId, 14u);
  EXPECT_EQ(two[1].colliderUserId, 13u);
  ASSERT_EQ(world.circleCastAll({4, 5}, 0.2f, {-1, 0}, 20, two, f), 2);
  EXPECT_EQ(two[0].colliderUserId, 14u);
  EXPECT_EQ(two[1].colliderUserId, 13u);
  OverlapHit near[2];
  // From the centre at x = -4.1, circle 10 is at distance 0, circle 11 at 0.5 and the wall at 0.9,
  // so the wall loses its place in the full buffer.
  ASSERT_EQ(world.overlapCircle({-4.1f, 5}, 2.0f, near, f), 2);
  EXPECT_EQ(near[0].colliderUserId, 10u);
  EXPECT_EQ(near[0].distance, 0);
  EXPECT_EQ(near[1].colliderUserId, 11u);
  // An empty buffer is allowed and yields zero hits.
  EXPECT_EQ(world.raycastAll({4, 5}, {-1, 0}, 20, std::span<RaycastHit>{}, f), 0);
}

TEST_F(Queries, ColliderCastIgnoresItsOwnBody) {
  struct Case {
    Vec2 start;
    float degrees;
    float distance;
    Vec2 point;
    float yTolerance;  // a face meeting a face touches along a segment
    uint64_t hitId;
  };
  // A 1 x 1 box moving right; rotated by 45 degrees it leads with a corner.
  const float h = std::sqrt(0.5f);
  // The leading edge is 0.5 ahead of the centre when upright and h, about 0.707, when turned,
  // which gives 4.5 and 5 - h to the wall. In the last case the gap runs from x = -1.5 to 1.5.
  const Case cases[] = {
      {{0, -6}, 0, 4.5f, {5, -6}, 0.5f, kWallId},
      {{0, -6}, 45, 5 - h, {5, -6}, 1e-4f, kWallId},
      {{-2, 0}, 0, 3.0f, {1.5f, 0}, 1e-4f, 2},  // box face against the enemy circle; the trigger is skipped
  };
  for (const Case& c : cases) {
    BodyId b = world.createBody({BodyType::Moved, c.start, c.degrees, nullptr});
    ColliderId box = world.addBox(b, {1, 1}, {.userId = 50, .layer = 2});
    // It lies inside the box, so a cast that did not skip its own body would hit it at distance 0.
    // The box also stays in front of it, which is why bodyCast below gives the same distance.
    world.addCircle(b, 0.4f, {.userId = 51, .layer = 2});  // same body: never hit
    RaycastHit hit;
    ASSERT_TRUE(world.colliderCast(box, {1, 0}, 10, hit));
    EXPECT_EQ(hit.colliderUserId, c.hitId);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.point.y, c.yTolerance + 1e-4f);
    expectNear(hit.normal, {-1, 0});
    RaycastHit bodyHit;
    ASSERT_TRUE(world.bodyCast(b, {1, 0}, 10, bodyHit));
    EXPECT_EQ(bodyHit.colliderUserId, c.hitId);
    EXPECT_NEAR(bodyHit.distance, c.distance, 1e-4f);
    // The next case may start at the same spot, where a leftover body would be hit at once.
    world.destroyBody(b);
  }
}

}  // namespace
}  // namespace dl::test
