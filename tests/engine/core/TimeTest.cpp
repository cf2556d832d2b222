// Frame time: scaled and unscaled steps, the fixed-step accumulator, the time scale and the clamp.
#include <gtest/gtest.h>

#include "Probe.h"

using namespace dltest;

namespace {

struct StepCase {
  const char* name;
  float frameDt;
  float fixedDt;
  float timeScale;
  int frames;
  // Scaled time divided by fixedDt, rounded down: HalfSpeed has 60 frames of 1/60 s at scale 0.5,
  // so 0.5 s / 0.02 s = 25 steps.
  int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

// The engine turns frames of any length into whole fixed steps and carries the rest over. The
// cases that divide evenly also show that rounding in 1/60 or 1/30 does not lose the last step.
TEST_P(FixedSteps, AccumulatorRunsTheRightNumberOfSteps) {
  const StepCase& c = GetParam();
  Journal j;
  dl::Engine engine;
  engine.addModule<RecModule>(&j);
  engine.mutableTime().fixedDeltaTime = c.fixedDt;
  engine.setTimeScale(c.timeScale);
  dl::Scene& s = engine.createScene("T");
  engine.place(addProbe(s, "P", j)->entity());
  for (int i = 0; i < c.frames; ++i) engine.runFrame(c.frameDt);
  // The physics stage and fixedUpdate must both run once per step, so the two counts have to
  // agree.
  EXPECT_EQ(static_cast<int>(only(j, "physics").size()), c.expectedSteps);
  EXPECT_EQ(static_cast<int>(only(j, "P.fixed").size()), c.expectedSteps);
  // update runs once per frame, however many fixed steps fit in it, and also while paused.
  EXPECT_EQ(static_cast<int>(only(j, "P.update").size()), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Time, FixedSteps,
    ::testing::Values(StepCase{"SixtyHertzOneSecond", 1 / 60.f, 0.02f, 1, 60, 50},
                      StepCase{"ThirtyHertzOneSecond", 1 / 30.f, 0.02f, 1, 30, 50},
                      StepCase{"HalfSpeed", 1 / 60.f, 0.02f, 0.5f, 60, 25},
                      StepCase{"Paused", 1 / 60.f, 0.02f, 0, 60, 0},
                      StepCase{"ExactSteps", 0.02f, 0.02f, 1, 100, 100},
                      // a 1 s stall counts as maximumDeltaTime (1/3 s): 16 steps, not 50
                      StepCase{"LongStallIsClamped", 1.0f, 0.02f, 1, 1, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeTest, ScaledAndUnscaledClocks) {
  dl::Engine engine;
  engine.setTimeScale(0.5f);
  engine.runFrame(0.1f);
  // A reference to the engine's own clock, so the checks below see each later frame without
  // fetching it again.
  const dl::Time& t = engine.time();
  EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.1f);
  engine.setTimeScale(0);
  engine.runFrame(0.1f);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.f);
  // Only the first frame added scaled time, 0.1 s * 0.5, while the unscaled clock took 0.1 s from
  // each of the two frames.
  EXPECT_NEAR(t.time, 0.05, 1e-6);
  EXPECT_NEAR(t.unscaledTime, 0.2, 1e-6);
  EXPECT_EQ(t.frameCount, 2);
  // A negative scale is raised to 0, so scaled time cannot run backwards.
  engine.setTimeScale(-3);
  EXPECT_EQ(t.timeScale, 0.f);
  engine.setTimeScale(1);
  engine.runFrame(2.0f);  // clamped scaled step, real step kept
  EXPECT_FLOAT_EQ(t.deltaTime, t.maximumDeltaTime);
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 2.0f);
  engine.runFrame(-1.0f);  // a clock that went backwards counts as no time
  EXPECT_FLOAT_EQ(t.deltaTime, 0.f);
}

}  // namespace
