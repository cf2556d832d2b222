// Moved bodies are driven by velocity over a step: they arrive exactly where they were asked to be,
// their contacts are reported where the step leaves them, and unusable places never reach Box2D.
#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace dl::test {
namespace {

using Driven = PhysicsArena;

struct MoveCase {
  Vec2 to;
  float degrees;
  const char* what;
};

TEST_F(Driven, BodiesArriveExactlyWhereTheyWereAsked) {
  BodyId b = moved({0.1f, -0.3f}, 0.3f, 3, 1);
  const MoveCase cases[] = {
      {{0.16f, -0.3f}, 0, "an enemy's step at 3 m/s"},
      {{0.2213f, -0.24117f}, 3.7f, "an oblique step and a small turn"},
      {{-1.0e-3f, 7.123457f}, 3.7f, "a long jump: a teleport"},
      {{-1.0e-3f, 7.123457f}, 179.5f, "a half turn in place: a teleport"},
      {{4.69999981f, -8.69999981f}, -120.25f, "a turn of more than a quarter with a step"},
      {{4.7f, -8.7f}, -120.25f, "a move of one ulp"},
      {{4.7f, -8.7f}, -120.25f, "standing still"},
  };
  for (const auto& c : cases) {
    world.movePosition(b, c.to, c.degrees);
    world.step(0.02f);
    const Transform2D t = world.getTransform(b);
    EXPECT_EQ(t.position.x, c.to.x) << c.what;
    EXPECT_EQ(t.position.y, c.to.y) << c.what;
    EXPECT_NEAR(t.degrees, c.degrees, 1e-4f) << c.what;
    // And it stays there: the velocity of the step is not kept.
    world.step(0.02f);
    EXPECT_EQ(world.getTransform(b).position.x, c.to.x) << c.what;
    EXPECT_EQ(world.getTransform(b).position.y, c.to.y) << c.what;
  }
}

TEST_F(Driven, AThousandStepsAlongAWallAllLandExactly) {
  BodyId b = moved({-4, -8}, 0.3f, 3, 1);
  Vec2 p{-4, -8};
  for (int i = 0; i < 1000; ++i) {
    p = {p.x + 0.0061f * std::cos(i * 0.01f), p.y + 0.013f};
    world.movePosition(b, p, i * 0.5f);
    world.step(0.02f);
    const Vec2 at = world.getTransform(b).position;
    ASSERT_TRUE(at.x == p.x && at.y == p.y) << "step " << i;
  }
}

// The same contact reports as a world where the body was simply put at its end position.
TEST_F(Driven, ReportsDescribeTheEndOfTheStep) {
  PhysicsWorld placed;
  std::vector<ContactReport> placedReports;
  placed.setContactHandler([&](const ContactReport& r) { placedReports.push_back(r); });
  auto zoneIn = [](PhysicsWorld& w) {
    BodyId z = w.createBody({BodyType::Static, {1, 0}, 0, nullptr});
    w.addBox(z, {1, 1}, {.userId = 50, .layer = 4, .isTrigger = true});
  };
  // A body that reaches a zone created in the same step, still inside it at the end.
  BodyId b = moved({0.2f, 0}, 0.3f, 3, 1);
  zoneIn(world);
  world.movePosition(b, {0.3f, 0.1f}, 0);
  world.step(0.02f);
  BodyId pb = placed.createBody({BodyType::Moved, {0.3f, 0.1f}, 0, nullptr});
  placed.addCircle(pb, 0.3f, {.userId = 1, .layer = 3});
  zoneIn(placed);
  placed.step(0.02f);
  auto mine = reportsTo(b);
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(placedReports.size(), 2u);
  const ContactReport& ref = placedReports[0].selfColliderUserId == 1 ? placedReports[0] : placedReports[1];
  EXPECT_EQ(mine[0].pointCount, ref.pointCount);
  EXPECT_EQ(mine[0].points[0].x, ref.points[0].x);
  EXPECT_EQ(mine[0].points[0].y, ref.points[0].y);
  EXPECT_EQ(mine[0].normal.x, ref.normal.x);
  EXPECT_EQ(mine[0].normal.y, ref.normal.y);
}

TEST_F(Driven, ATouchOnlyAtTheStartOfAStepIsNotReported) {
  BodyId b = moved({0.5f, 0}, 0.3f, 3, 1);
  BodyId zone = world.createBody({BodyType::Static, {1, 0}, 0, nullptr});
  world.addBox(zone, {1, 1}, {.userId = 50, .layer = 4, .isTrigger = true});  // overlaps b where it is...
  world.movePosition(b, {-0.4f, 0}, 0);                                         // ...but b leaves in this step
  world.step(0.02f);
  EXPECT_TRUE(reportsTo(b, ContactPhase::Begin).empty());
  EXPECT_TRUE(reportsTo(b, ContactPhase::End).empty());
  // Coming back is a touch.
  world.movePosition(b, {0.3f, 0}, 0);
  world.step(0.02f);
  EXPECT_EQ(reportsTo(b).size(), 1u);
}

TEST_F(Driven, UnusablePlacesNeverReachBox2D) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float huge = 3.4e38f;
  struct Bad {
    Vec2 at;
    float degrees;
  } cases[] = {{{nan, 0}, 0}, {{0, inf}, 0}, {{-inf, 1}, 0}, {{huge, 0}, 0}, {{1, -huge}, 0}, {{1, 1}, nan}, {{1, 1}, inf}};
  BodyId b = moved({1, 2}, 0.3f, 3, 1);
  world.setTransform(b, {1.5f, 2}, 10);
  log::resetTally();
  for (const auto& c : cases) {
    world.movePosition(b, c.at, c.degrees);
    world.step(0.02f);
    world.setTransform(b, c.at, c.degrees);
    const Transform2D t = world.getTransform(b);
    EXPECT_EQ(t.position.x, 1.5f);
    EXPECT_EQ(t.position.y, 2.0f);
    EXPECT_NEAR(t.degrees, 10, 1e-4f);
  }
  // Queries from, towards or as far as an unusable value find nothing (b is in reach of each).
  struct BadQuery {
    Vec2 from, direction;
    float distance;
  } queries[] = {{{nan, 2}, {1, 0}, 3}, {{0, 2}, {inf, 0}, 3}, {{0, 2}, {1, 0}, inf}, {{0, huge}, {1, 0}, 3}, {{0, 2}, {1, 0}, nan}};
  for (const auto& q : queries) {
    RaycastHit hit;
    EXPECT_FALSE(world.raycast(q.from, q.direction, q.distance, hit));
    EXPECT_FALSE(world.circleCast(q.from, 0.1f, q.direction, q.distance, hit));
    OverlapHit over[4];
    const bool badProbe = !std::isfinite(q.from.x) || std::fabs(q.from.y) > 1e7f || !std::isfinite(q.distance);
    EXPECT_EQ(world.overlapCircle(q.from, q.distance, over), badProbe ? 0 : 1);
  }
  BodyId late = world.createBody({BodyType::Moved, {nan, 1}, 0, nullptr});
  ASSERT_TRUE(world.isValid(late));
  EXPECT_EQ(world.getTransform(late).position.x, 0.0f);
  // A usable place afterwards is taken as before.
  world.movePosition(b, {1.56f, 2}, 12);
  world.step(0.02f);
  EXPECT_EQ(world.getTransform(b).position.x, 1.56f);
  // Each world says it once, not once per step.
  EXPECT_EQ(log::tally().errors, 2);  // one for places, one for queries
}

}  // namespace
}  // namespace dl::test
