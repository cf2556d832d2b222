// Planning in a real arena: drags become reflected dashes charged to stamina, with the press rules,
// the automatic launch and undo.
#include "engine/core/Engine.h"
#include "PlanningArena.h"

#include <cmath>

namespace dl::test {
namespace {

using Planning = PlanningArena;

TEST_F(Planning, DragIntoWallAtRightAngleComesBackAlongItself) {
  boxArena();
  spawnPlayer({0, 0}, 20);
  drag({0, 12});
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  const StepPosition& dash = planner->stepPositions[0];
  ASSERT_EQ(dash.bouncePoints.size(), 3u);
  expectNear(dash.bouncePoints[0], {0, 0});
  expectNear(dash.bouncePoints[1], {0, 8.9f});  // 0.1 in front of the wall at y = 9
  expectNear(dash.bouncePoints[2], {0, 5.9f});  // the 3 left over, straight back
  EXPECT_TRUE(dash.hasCollided);
  // Charged by the broken line's true length, not the drag's.
  EXPECT_NEAR(dash.totalDistance, 11.9f, 1e-3f);
  EXPECT_NEAR(remaining->value, 20 - 11.9f, 1e-3f);
  EXPECT_NEAR(live->value, remaining->value, 1e-6f);
  EXPECT_EQ(dashes->value, 1);
  EXPECT_EQ(pathsCreated, 1);
  EXPECT_EQ(canUndoCalls, std::vector<bool>{true});
  // Displays: the chosen path shows the dash, the aiming line is hidden again.
  EXPECT_TRUE(chosen->line().visible());
  EXPECT_EQ(chosen->line().count(), 3);
  EXPECT_FALSE(aim->line().visible());
}

TEST_F(Planning, RayOffsetMakesReflectedDashesLonger) {
  boxArena();
  spawnPlayer({0, 0}, 40);
  // 45 degrees into the right wall, then the top one. The second ray starts 5 % of the travel past the
  // first contact, and that offset is not taken off what is left.
  const float r2 = std::sqrt(2.0f);
  const ReflectedDash d = planner->CalculateIntermediateEndpoint(StepPosition{}, Vec3{16 / r2, 16 / r2});
  ASSERT_EQ(d.points.size(), 4u);
  expectNear(d.points[1], {4.9f, 5});
  const float leftAfterFirst = 16 - 5 * r2;
  const float start2y = 5 + 0.05f * leftAfterFirst / r2;
  const float offsetLeft = leftAfterFirst - (9 - start2y) * r2;  // what the planner keeps
  const float trueLeft = leftAfterFirst - 4 * r2;                 // without the offset
  EXPECT_NEAR(Vec3::distance(d.points[2], d.points[3]), offsetLeft, 1e-3f);
  EXPECT_NEAR(offsetLeft - trueLeft, 0.05f * leftAfterFirst, 1e-3f);
}

TEST_F(Planning, DragLongerThanStaminaIsCutToIt) {
  boxArena();
  spawnPlayer({0, 0}, 5);
  press({1, -3});
  moveBy({1, -3}, {1.2f, 1.6f});  // 2 long: within stamina
  EXPECT_NEAR(live->value, 3, 1e-3f);
  moveBy({1, -3}, {6, 8});  // 10 long: cut to the 5 left
  EXPECT_NEAR(planner->pullDirection.length(), 5, 1e-4f);
  EXPECT_NEAR(live->value, 0, 1e-4f);
  ASSERT_TRUE(aim->line().visible());
  expectNear(aim->line().drawn().back(), {3, 4});
  frames(25);
  input.scripted().release();
  frames(1);
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  expectNear(planner->stepPositions[0].endPoint(), {3, 4});
  EXPECT_NEAR(planner->stepPositions[0].totalDistance, 5, 1e-4f);
}

struct PressCase {
  const char* name;
  float stamina;
  float length;
  float hold;
  bool tutorial;
  bool accepted;
};

class PressRules : public PlanningArena, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressRules, ShortOrQuickPressesAreRejected) {
  const PressCase& c = GetParam();
  boxArena();
  spawnPlayer({0, 0}, c.stamina);
  tutorial->value = c.tutorial;
  drag({c.length, 0}, c.hold, {0, 0});  // from the screen centre: the drag lengths are exact
  EXPECT_EQ(planner->stepPositions.size(), c.accepted ? 1u : 0u);
  EXPECT_NEAR(remaining->value, c.accepted ? c.stamina - c.length : c.stamina, 1e-4f);
  if (!c.accepted) {
    EXPECT_FALSE(planner->isReadyToMove);
    EXPECT_EQ(canUndoCalls, (std::vector<bool>{true, false}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Planning, PressRules,
    ::testing::Values(PressCase{"TooShort", 5, 0.1f, 0.5f, false, false},
                      PressCase{"JustLongEnough", 5, 0.11f, 0.4f, false, true},
                      PressCase{"TooQuick", 5, 0.11f, 0.3f, false, false},
                      PressCase{"LastCrumbsInTutorial", 0.05f, 0.05f, 0.5f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Planning, PressOverTheInterfaceStartsNoDash) {
  boxArena();
  spawnPlayer({0, 0}, 5);
  ui.min = screenOf({0.5f, -2.5f});
  ui.max = screenOf({1.5f, -3.5f});
  drag({2, 0});
  EXPECT_TRUE(planner->stepPositions.empty());
  EXPECT_NEAR(remaining->value, 5, 1e-6f);
}

TEST_F(Planning, WithoutHitTesterThePressIsRefused) {
  boxArena();
  spawnPlayer({0, 0}, 5);
  setUiHitTester(Engine::current(), nullptr);
  drag({2, 0});
  EXPECT_TRUE(planner->stepPositions.empty());
  EXPECT_FALSE(planner->hasPressedDown);
}

struct LaunchCase {
  const char* name;
  float stamina;
  float length;
  bool tutorial;
  bool launched;
};

class AutoLaunch : public PlanningArena, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(AutoLaunch, SpentStaminaLaunchesTheChain) {
  const LaunchCase& c = GetParam();
  boxArena();
  spawnPlayer({0, 0}, c.stamina);
  tutorial->value = c.tutorial;
  drag({c.length, 0});
  ASSERT_EQ(planner->stepPositions.size(), 1u);
  EXPECT_EQ(launches, c.launched ? 1 : 0);
  EXPECT_EQ(state->value, c.launched ? GameState::Moving : GameState::Planning);
}

INSTANTIATE_TEST_SUITE_P(
    Planning, AutoLaunch,
    ::testing::Values(LaunchCase{"AllSpent", 5, 5, false, true},
                      LaunchCase{"BelowTenth", 0.55f, 0.5f, false, true},
                      // 0.6f - 0.5f leaves the single-precision 0.1, which is above the double 0.1.
                      LaunchCase{"SinglePrecisionTenthStays", 0.6f, 0.5f, false, false},
                      LaunchCase{"TutorialNeverLaunches", 5, 5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Planning, UndoGivesTheStaminaBack) {
  boxArena();
  spawnPlayer({0, 0}, 10);
  drag({3, 0});
  drag({0, 4});
  ASSERT_EQ(planner->stepPositions.size(), 2u);
  expectNear(planner->stepPositions[1].startPoint(), {3, 0});  // each dash starts where the last ended
  EXPECT_NEAR(remaining->value, 3, 1e-4f);
  EXPECT_EQ(chosen->line().count(), 4);

  runner->UndoLastStep();
  EXPECT_NEAR(remaining->value, 7, 1e-4f);
  EXPECT_NEAR(live->value, 7, 1e-4f);
  EXPECT_EQ(dashes->value, 1);
  EXPECT_EQ(chosen->line().count(), 2);
  runner->UndoLastStep();
  EXPECT_NEAR(remaining->value, 10, 1e-4f);
  EXPECT_TRUE(planner->stepPositions.empty());
  EXPECT_EQ(canUndoCalls.back(), false);
  // Nothing is left to launch: a launch request does nothing.
  runner->OnDoubleTap();
  EXPECT_EQ(launches, 0);
  runner->UndoLastStep();  // no dash: nothing happens
  EXPECT_NEAR(remaining->value, 10, 1e-4f);
}

TEST_F(Planning, UndoDuringADragKeepsTheDashes) {
  boxArena();
  spawnPlayer({0, 0}, 10);
  drag({3, 0});
  press({1, -3});
  moveBy({1, -3}, {0, 2});
  EXPECT_NEAR(live->value, 5, 1e-4f);
  ASSERT_TRUE(aim->line().visible());
  runner->UndoLastStep();
  EXPECT_EQ(planner->stepPositions.size(), 1u);
  EXPECT_EQ(dashes->value, 1);
  EXPECT_NEAR(remaining->value, 7, 1e-4f);
  EXPECT_NEAR(live->value, 7, 1e-4f);
  EXPECT_FALSE(aim->line().visible());
  EXPECT_FALSE(planner->isDragging);
  frames(25);
  input.scripted().release();
  frames(1);
  EXPECT_EQ(planner->stepPositions.size(), 1u);  // the cancelled drag is not committed on release
}

TEST_F(Planning, ManyWallsStopReflectingAfter31Contacts) {
  // A comb of parallel walls 0.5 apart: the next ray starts 5 % of the travel past each contact, which
  // carries it over the near walls, so a plain two-wall corridor cannot hold 31 reflections; here the
  // dash keeps meeting walls until the cap.
  std::vector<float> xs;
  for (int k = -40; k <= 40; ++k) {
    xs.push_back(0.5f * float(k));
    wall("Comb", {{xs.back(), -200}, {xs.back(), 200}});
  }
  spawnPlayer({0.25f, 0}, 100);
  const float a = 10 * kDeg2Rad;
  const ReflectedDash d = planner->CalculateIntermediateEndpoint(StepPosition{}, Vec3{std::sin(a) * 80, std::cos(a) * 80});
  EXPECT_TRUE(d.hasCollided);
  ASSERT_EQ(d.points.size(), 33u);  // start, 31 contacts, end
  for (size_t i = 1; i + 1 < d.points.size(); ++i) {
    const float offWall = std::fmod(std::fabs(d.points[i].x), 0.5f);
    EXPECT_NEAR(std::min(offWall, 0.5f - offWall), 0.1f, 1e-3f) << i;  // 0.1 off a wall
  }
  // The wall after the 31st contact is not reflected: the last segment passes it.
  const float x0 = d.points[31].x, x1 = d.points[32].x;
  bool crosses = false;
  for (float x : xs) crosses = crosses || (x > std::min(x0, x1) && x < std::max(x0, x1));
  EXPECT_TRUE(crosses);
}

}  // namespace
}  // namespace dl::test
