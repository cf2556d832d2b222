// Running the chain in a real arena: the runner follows the planned broken line one physics step at a
// time, faces its motion, announces the end of the run once, and the round returns to planning.
#include "PlanningArena.h"

#include <cmath>

namespace dl::test {
namespace {

using Runner = PlanningArena;

TEST_F(Runner, RunFollowsThePathAndPlanningReturns) {
  boxArena();
  spawnPlayer({0, 0}, 20);
  int bounces = 0, sounds = 0;
  auto soundSub = planner->onDashSound.add([&](AbstractAudioHolder*) { ++sounds; });
  drag({0, 12});  // to (0, 8.9) and back to (0, 5.9)
  runner->OnDoubleTap();
  ASSERT_EQ(state->value, GameState::Moving);
  EXPECT_EQ(launches, 1);
  EXPECT_FALSE(chosen->line().visible());  // the state change hid both lines
  EXPECT_FALSE(aim->line().visible());
  EXPECT_EQ(planner->stepPositions.size(), 1u);  // ... and kept the chain

  float highest = 0;
  float facingUp = 0, facingDown = 0;
  int n = 0;
  while (state->value == GameState::Moving && n < 1000) {
    const int before = planner->bounceIndex;
    frames(1);
    ++n;
    const Vec3 p = player->position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    if (p.y > highest) { highest = p.y; facingUp = player->rotation(); }
    if (planner->bounceIndex > before) ++bounces;
    if (planner->bounceIndex == 1) facingDown = player->rotation();
  }
  ASSERT_EQ(state->value, GameState::Planning);
  EXPECT_EQ(runsDone, 1);
  EXPECT_EQ(bounces, 1);
  EXPECT_EQ(sounds, 1);  // the dash's start sound, once
  EXPECT_GT(highest, 8.9f - 0.08f - 1e-3f);  // turns at most one step short of the contact point
  EXPECT_LE(highest, 8.9f + 1e-3f);
  EXPECT_NEAR(facingUp, 90, 1e-3f);
  EXPECT_NEAR(std::fabs(facingDown), 90, 1e-3f);
  EXPECT_NEAR(player->position().y, 5.9f, 0.08f + 1e-3f);
  // Planning again: the chain is forgotten and stamina refilled.
  EXPECT_TRUE(planner->stepPositions.empty());
  EXPECT_NEAR(remaining->value, 20, 1e-6f);
  EXPECT_EQ(planner->currentStepPosition, 0);
}

struct SpeedCase {
  const char* name;
  bool boost;
  float perStep;
};

class RunnerSpeed : public PlanningArena, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RunnerSpeed, AdvancesSpeedTimesStepAlongTheSegment) {
  boxArena();
  spawnPlayer({0, 0}, 20);
  speedPower->value = GetParam().boost;
  drag({3, 0});
  runner->OnDoubleTap();
  ASSERT_EQ(state->value, GameState::Moving);
  const float x0 = player->position().x;
  frames(1);
  EXPECT_NEAR(player->position().x - x0, GetParam().perStep, 1e-5f);
  EXPECT_NEAR(player->rotation(), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerSpeed,
                         ::testing::Values(SpeedCase{"Plain", false, 0.08f}, SpeedCase{"Boosted", true, 0.16f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runner, AtTheEndTheRunnerStaysAndReportsOnce) {
  spawnPlayer({0, 0}, 20);
  StepPosition dash;
  dash.bouncePoints = {Vec3{0, 0}, Vec3{0.2f, 0}};
  dash.CalculateDistance(20);
  planner->stepPositions = {dash};
  planner->currentStepPosition = 0;
  int done = 0;
  auto sub = planner->OnPathDone().add([&] { ++done; });
  std::vector<Vec3> targets;
  for (int i = 0; i < 6; ++i) {
    const Vec3 t = planner->GetFutureStep(4);
    targets.push_back(t);
    player->setPosition(t);
  }
  expectNear(targets[0], {0.08f, 0});
  expectNear(targets[1], {0.16f, 0});
  expectNear(targets[2], {0.16f, 0});  // the step that finds the end does not move
  EXPECT_EQ(done, 1);
  for (size_t i = 3; i < targets.size(); ++i) expectNear(targets[i], {0.16f, 0});
  EXPECT_TRUE(planner->IsPathDone());
}

TEST_F(Runner, ZeroLengthSegmentIsFinishedAtOnce) {
  spawnPlayer({0, 0}, 20);
  StepPosition still;  // a dash drawn without moving: both points at the creature
  still.CalculateDistance(20);
  planner->stepPositions = {still};
  int done = 0;
  auto sub = planner->OnPathDone().add([&] { ++done; });
  for (int i = 0; i < 3; ++i) planner->GetFutureStep(4);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(planner->IsPathDone());
}

TEST_F(Runner, NextChainStartsAtItsFirstSegmentAfterACutRun) {
  boxArena();
  spawnPlayer({0, 0}, 20);
  drag({0, 12});
  runner->OnDoubleTap();
  frames(130);  // past the wall contact, on the way back
  ASSERT_EQ(planner->bounceIndex, 1);
  state->SetValue(GameState::Planning);  // the run ends early, as after a crash
  EXPECT_EQ(planner->bounceIndex, 0);
  const Vec3 here = player->position();
  drag({2, 0});
  runner->OnDoubleTap();
  frames(1);
  EXPECT_NEAR(player->position().x - here.x, 0.08f, 1e-4f);  // runs the new dash from its start
}

TEST_F(Runner, NothingRunsBeforeTheLevelStarts) {
  boxArena();
  spawnPlayer({0, 0}, 20);
  started->value = false;
  drag({2, 0});
  EXPECT_TRUE(planner->stepPositions.empty());
}

}  // namespace
}  // namespace dl::test
