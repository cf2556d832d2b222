// The dash record and the two path displays.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "game/Objects/Player/ChosenLineHandler.h"
#include "game/Objects/Player/PointerHandler.h"
#include "game/Objects/Player/StepPosition.h"

namespace dl::test {
namespace {

// Checks that a dash record measures the segments between its bounce points, and that the two line
// displays turn points into what they draw. dashThrough swaps in the given points and measures
// them against a limit of 10, and its records also feed the chosen line. The display tests share a
// fixture with one engine and scene, in which make places each component before a test calls it.
StepPosition dashThrough(std::vector<Vec3> points) {
  StepPosition s;
  s.bouncePoints = std::move(points);
  s.CalculateDistance(10);
  return s;
}

TEST(StepPosition, NewRecordHasOneZeroSegment) {
  StepPosition s;
  ASSERT_EQ(s.bouncePoints.size(), 2u);
  EXPECT_EQ(s.startPoint(), Vec3{});
  EXPECT_EQ(s.endPoint(), Vec3{});
  s.CalculateDistance(5);
  ASSERT_EQ(s.distancePerBounce.size(), 1u);
  EXPECT_EQ(s.CurrentDistance(0), 0);
  EXPECT_EQ(s.FullDistance(), 0);
  EXPECT_FALSE(s.IsLong());
}

TEST(StepPosition, SegmentsSumAndLongThreshold) {
  const StepPosition s = dashThrough({{0, 0}, {3, 0}, {3, 4}});
  EXPECT_FLOAT_EQ(s.CurrentDistance(0), 3);
  EXPECT_FLOAT_EQ(s.CurrentDistance(1), 4);
  EXPECT_FLOAT_EQ(s.totalDistance, 7);
  struct Case { float length, maxDistance; bool isLong; };
  // The limit of 4 puts the change between 3 and 3.001, so exactly three quarters of the limit
  // still counts as not long.
  for (const Case c : {Case{3, 4, false}, Case{3.001f, 4, true}, Case{1, 4, false}}) {
    StepPosition d = dashThrough({{0, 0}, {c.length, 0}});
    // dashThrough already measured against 10, so this second call must work out the flag again
    // for the case's own limit.
    d.CalculateDistance(c.maxDistance);
    EXPECT_EQ(d.isLong, c.isLong) << c.length << " of " << c.maxDistance;
  }
}

class Displays : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.createScene("Displays");
  template <class T> T* make() {
    Entity* e = scene.createEntity("Line");
    T* c = e->addComponent<T>();
    engine.place(*e);
    return c;
  }
};

TEST_F(Displays, ChosenLineDrawsEveryCommittedDashAndUndoCutsBack) {
  auto* line = make<ChosenLineHandler>();
  EXPECT_EQ(line->stepPositions.size(), 3u);
  const StepPosition a = dashThrough({{0, 0}, {1, 0}, {1, 1}});
  const StepPosition b = dashThrough({{1, 1}, {2, 2}});
  // The first argument is the index of the last dash to draw. Index 1 takes 3 points from a and 2
  // from b, and the shared corner (1, 1) stays in twice.
  line->UpdateStepLines(1, {a, b});
  EXPECT_TRUE(line->line().visible());
  ASSERT_EQ(line->line().count(), 5);
  const std::vector<Vec3> expected{{0, 0}, {1, 0}, {1, 1}, {1, 1}, {2, 2}};
  EXPECT_EQ(std::vector<Vec3>(line->line().drawn().begin(), line->line().drawn().end()), expected);
  line->UndoLastStep();
  EXPECT_EQ(line->CalculateNumberOfPositions(), 3);
  EXPECT_EQ(line->line().count(), 3);
  line->UpdateStepLines(4, {a});  // past the end: stops at the absent entry
  EXPECT_EQ(line->line().count(), 3);
  line->RemoveAllLines();
  EXPECT_FALSE(line->line().visible());
}

TEST_F(Displays, PointerDrawsExactlyTheGivenPoints) {
  auto* aim = make<PointerHandler>();
  aim->CreateNewPointer({1, 1}, {1, 1});
  EXPECT_EQ(aim->line().count(), 2);
  aim->MovePointerEndWithArray({{1, 1}, {2, 3, 5}, {4, 1}});
  EXPECT_EQ(aim->startPoint, (Vec2{1, 1}));
  EXPECT_EQ(aim->endPoint, (Vec2{4, 1}));
  ASSERT_EQ(aim->line().count(), 3);
  EXPECT_EQ(aim->line().drawn()[1], (Vec3{2, 3, 0}));  // in the play plane
  // The start set earlier is kept, so start, bounce and end make 3 points.
  aim->MovePointerEndWithBounce({2, 2}, {3, 3});
  EXPECT_EQ(aim->line().count(), 3);
  EXPECT_EQ(aim->line().drawn()[0], (Vec3{1, 1, 0}));
  aim->HidePointer();
  EXPECT_FALSE(aim->line().visible());
}

}  // namespace
}  // namespace dl::test
