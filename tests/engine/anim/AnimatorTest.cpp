/*
 * Drives an Animator through small state graphs by setting parameters and calling update with
 * chosen steps, then checks the state, the time within it, the frame and the order of callbacks.
 * An update first takes a transition whose conditions already hold, then spends the step, firing
 * events as their times are reached and carrying leftover time into the next state. The fixture
 * writes events and state entries into one list, so the tests can check how they interleave. The
 * controller is shared by the tests, while each test has an Animator of its own.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace dl {
namespace {

// Idle is the first state and no defaultState is given, so animators start there. Its 4 frames at
// 4 fps make a loop of exactly 1 s, so seconds and normalized time are the same number in most
// tests. Fade lasts 2 s, so there they differ. Changing a duration, a threshold or the order of
// transitions shifts the numbers expected below.
constexpr const char* kDoc = R"({
  "name": "Test",
  "parameters": [
    {"name": "Hit", "type": "trigger"}, {"name": "Die", "type": "trigger"},
    {"name": "IsUnlocked", "type": "bool"}, {"name": "Speed", "type": "float", "default": 0},
    {"name": "Stage", "type": "int", "default": 0}, {"name": "Rate", "type": "float", "default": 1}
  ],
  "states": [
    {"name": "Idle", "frames": ["i0", "i1", "i2", "i3"], "fps": 4, "loop": true, "speedParameter": "Rate",
     "events": [{"name": "A", "normalizedTime": 0.25}, {"name": "B", "normalizedTime": 0.5}, {"name": "C", "normalizedTime": 1}],
     "transitions": [
       {"to": "Hit", "conditions": [{"parameter": "Hit", "mode": "trigger"}]},
       {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.5}]},
       {"to": "Unlocked", "conditions": [{"parameter": "IsUnlocked", "mode": "equals", "value": true}]},
       {"to": "Stage3", "conditions": [{"parameter": "Stage", "mode": "equals", "value": 3}]},
       {"to": "Looped", "exitTime": 0.5, "conditions": [{"parameter": "Stage", "mode": "equals", "value": 7}]}
     ]},
    {"name": "Hit", "duration": 1, "events": [{"name": "HIT_START", "normalizedTime": 0}, {"name": "HIT_END", "normalizedTime": 1}],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Run", "duration": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "value": 0.1}]}]},
    {"name": "Unlocked", "duration": 1},
    {"name": "Stage3", "duration": 1},
    {"name": "Looped", "duration": 1},
    {"name": "Fade", "duration": 2,
     "events": [{"name": "FADEHALFWAY", "normalizedTime": 0.5}, {"name": "FADEDONE", "normalizedTime": 1}],
     "transitions": [{"to": "Idle", "exitTime": 0.75}]},
    {"name": "Dead", "frames": [0, 1, 2], "fps": 3}
  ],
  "anyState": [{"to": "Dead", "conditions": [{"parameter": "Die"}], "canTransitionToSelf": false},
               {"to": "Hit", "conditions": [{"parameter": "Hit"}, {"parameter": "Stage", "mode": "equals", "value": 9}]}]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    log::resetTally();
    // Parsed once per process and shared: the tests change parameters and state on the Animator,
    // not on the controller.
    static auto controller = AnimatorController::fromText(kDoc, "test");
    ASSERT_TRUE(controller);
    animator.setController(controller);
    animator.setName("hero");
    // The callbacks are set after the controller, so the first entry into Idle is not recorded and
    // seen starts empty. A state entry is stored with ">" in front, which tells the state Hit from
    // an event of that name.
    animator.onEvent([this](const std::string& e) { seen.push_back(e); });
    animator.onStateEntered([this](const std::string& s) { seen.push_back(">" + s); });
  }
  void TearDown() override { log::setQuiet(false); }
  Animator animator;
  std::vector<std::string> seen;
};

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
  EXPECT_EQ(animator.currentState(), "Idle");
  animator.setTrigger("Hit");
  EXPECT_TRUE(animator.getTrigger("Hit"));
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "Hit");
  EXPECT_FALSE(animator.getTrigger("Hit"));
  animator.setTrigger("Hit");  // no transition out of Hit tests it: it waits
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "Hit");
  // The any-state transition to Hit also names this trigger but asks for Stage 9 as well. Stage is
  // 0, so it is not taken, and a transition that is met only in part does not use up the trigger.
  EXPECT_TRUE(animator.getTrigger("Hit"));
  animator.resetTrigger("Hit");
  EXPECT_FALSE(animator.getTrigger("Hit"));
}

// The name becomes part of the test's name, where googletest accepts only letters, digits and
// underscores. The set function changes parameters on a fresh animator standing in Idle.
struct ConditionCase {
  const char* name;
  std::function<void(Animator&)> set;
  const char* expected;
};

class AnimatorConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, PickTheMatchingTransition) {
  GetParam().set(animator);
  // The step is short on purpose: 0.01 s reaches neither the first event at 0.25 nor the exit time
  // at 0.5, so the parameters alone decide.
  animator.update(0.01f);
  EXPECT_EQ(animator.currentState(), GetParam().expected);
}

// "greater" is strict: Speed 0.5 against a threshold of 0.5 stays in Idle. When several
// transitions match, the order in the document decides: Run is listed before Unlocked and wins
// though both conditions hold.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorConditions,
    ::testing::Values(ConditionCase{"FloatAbove", [](Animator& a) { a.setFloat("Speed", 0.6f); }, "Run"},
                      ConditionCase{"FloatAtThreshold", [](Animator& a) { a.setFloat("Speed", 0.5f); }, "Idle"},
                      ConditionCase{"BoolTrue", [](Animator& a) { a.setBool("IsUnlocked", true); }, "Unlocked"},
                      ConditionCase{"IntEquals", [](Animator& a) { a.setInteger("Stage", 3); }, "Stage3"},
                      ConditionCase{"IntOther", [](Animator& a) { a.setInteger("Stage", 4); }, "Idle"},
                      ConditionCase{"FirstInOrderWins",
                                    [](Animator& a) {
                                      a.setFloat("Speed", 1);
                                      a.setBool("IsUnlocked", true);
                                    },
                                    "Run"}),
    [](const auto& info) { return std::string(info.param.name); });

// Run is entered above 0.5 and left below 0.1. A Speed of 0.3 would satisfy neither condition, so
// the gap keeps a wavering value from flipping the state; the test therefore goes down to 0.05.
TEST_F(AnimatorTest, FloatLessLeavesAgain) {
  animator.setFloat("Speed", 1);
  animator.update(0.1f);
  animator.setFloat("Speed", 0.05f);
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeTransitionCarriesTheLeftoverTime) {
  animator.play("Fade");
  seen.clear();
  animator.update(1.0f);  // normalized 0.5
  EXPECT_EQ(animator.currentState(), "Fade");
  animator.update(1.0f);  // exit at 0.75 (1.5 s), 0.5 s left for Idle
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
  // An event lying exactly where a step ends belongs to that step: FADEHALFWAY fires at 1.0 s of 2
  // s, and B at the 0.5 where the leftover time runs out. FADEDONE is missing because the exit at
  // 0.75 comes before it.
  EXPECT_EQ(seen, (std::vector<std::string>{"FADEHALFWAY", ">Idle", "A", "B"}));
}

TEST_F(AnimatorTest, LoopingExitTimeIsCheckedEachTimeItIsPassed) {
  animator.update(0.6f);  // passed 0.5 while the condition was false
  animator.setInteger("Stage", 7);
  animator.update(0.3f);  // 0.9: not at 0.5 again yet
  EXPECT_EQ(animator.currentState(), "Idle");
  animator.update(0.7f);  // passes 1.5
  EXPECT_EQ(animator.currentState(), "Looped");
  // The steps add up to 0.6 + 0.3 + 0.7 = 1.6, and the exit point of the second loop is at 1.5,
  // which leaves 0.1 s for Looped.
  EXPECT_NEAR(animator.totalNormalizedTime(), 0.1, 1e-5);
}

TEST_F(AnimatorTest, AnyStateGoesFirstAndMayRespectSelf) {
  animator.setInteger("Stage", 9);
  animator.setTrigger("Hit");
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "Hit");
  animator.setTrigger("Hit");  // any-state Hit -> Hit may re-enter
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "Hit");
  // Re-entering starts the state again: the time is the 0.1 of this step, where staying in Hit
  // would have given 0.2.
  EXPECT_NEAR(animator.normalizedTime(), 0.1f, 1e-5f);
  animator.setTrigger("Die");
  animator.update(0.1f);
  EXPECT_EQ(animator.currentState(), "Dead");
  animator.setTrigger("Die");  // not to itself: the trigger stays pending
  animator.update(0.1f);
  EXPECT_TRUE(animator.getTrigger("Die"));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), ">Hit"), 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), ">Dead"), 1);
}

TEST_F(AnimatorTest, EventsFireOnceEachInOrderAcrossABigStepAndLoops) {
  // Two full loops give A, B, C twice, then 2.25 and 2.5 bring A and B once more. 2.625 and 0.375
  // are exact in binary, so their sum is exactly 3 and the test of the loop's end does not hang on
  // rounding.
  animator.update(2.625f);
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "A", "B"}));
  seen.clear();
  animator.update(0.375f);  // exactly to the end of the third loop
  EXPECT_EQ(seen, std::vector<std::string>{"C"});
  EXPECT_EQ(animator.loopCount(), 3);
}

TEST_F(AnimatorTest, OneShotEventsFireOnceAcrossStates) {
  animator.setTrigger("Hit");
  animator.update(3.0f);  // Hit from 0 to its end, back to Idle with 2 s left (two loops)
  // HIT_START sits at time 0 and fires on entry, after the entry itself is reported. The step ends
  // exactly at the end of Idle's second loop, and that C is still included.
  EXPECT_EQ(seen, (std::vector<std::string>{">Hit", "HIT_START", "HIT_END", ">Idle", "A", "B", "C", "A", "B", "C"}));
  animator.play("Fade");
  // Cleared after play(), which reports ">Fade" at once; otherwise that entry would be the front
  // of the list.
  seen.clear();
  animator.setSpeed(0.1f);
  for (int i = 0; i < 20; ++i) animator.update(0.5f);  // to 1.0 of Fade: the exit at 0.75 leaves first
  EXPECT_EQ(seen.front(), "FADEHALFWAY");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "FADEHALFWAY"), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "FADEDONE"), 0);
}

TEST_F(AnimatorTest, FramesFollowTimeAndSpeed) {
  animator.update(0.6f);
  ASSERT_NE(animator.currentFrame(), nullptr);
  // The frame is the time multiplied by the fps, rounded down: 0.6 x 4 = 2.4 gives i2. After the
  // next step 1.1 wraps to 0.1, and 0.1 x 4 = 0.4 gives i0.
  EXPECT_EQ(animator.currentFrame()->name, "i2");
  animator.update(0.5f);  // 1.1 s: looped
  EXPECT_EQ(animator.currentFrame()->name, "i0");
  animator.setFloat("Rate", 0);  // the speed parameter freezes the state
  animator.update(5);
  EXPECT_EQ(animator.currentFrameIndex(), 0);
  animator.play("Dead");
  animator.setSpeed(2);
  animator.update(0.4f);  // 0.8 s of a 1 s one-shot
  // The animator's speed scales the step: 0.4 s at speed 2 is 0.8 s, and 0.8 x 3 fps = 2.4 gives
  // frame 2. Dead lists its frames by number, so index is checked here and not name.
  EXPECT_EQ(animator.currentFrame()->index, 2);
  animator.update(10);
  EXPECT_EQ(animator.currentFrame()->index, 2);  // held on the last frame
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1);
  animator.play("Fade");
  // Fade has a duration but no frames, so there is no current frame; callers must be ready for
  // null.
  EXPECT_EQ(animator.currentFrame(), nullptr);
}

TEST_F(AnimatorTest, UnscaledTimeChoosesTheStep) {
  animator.setUnscaledTime(true);
  // The second argument is the unscaled step. With the flag set it moves the state although the
  // scaled step is 0, as in a paused game; with the flag off the same call leaves the time at 0.5.
  animator.update(0.0f, 0.5f);
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
  animator.setUnscaledTime(false);
  animator.update(0.0f, 0.5f);
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesWarnOnce) {
  for (int i = 0; i < 3; ++i) {
    animator.setTrigger("Attack");
    animator.setFloat("RatioPlanningSpeed", 1);
  }
  EXPECT_EQ(animator.getFloat("RatioPlanningSpeed"), 0);
  animator.setBool("Speed", true);  // wrong type
  EXPECT_FALSE(animator.play("Nowhere"));
  EXPECT_FALSE(animator.play("Nowhere"));
  // Eight calls, four warnings, one for each distinct problem: the unknown "Attack", the unknown
  // "RatioPlanningSpeed" (whose read returns 0 and adds no warning), "Speed" used as a bool, and
  // the unknown state "Nowhere".
  EXPECT_EQ(log::tally().warnings, 4);
  EXPECT_NE(log::tally().lastWarnings.front().find("'Attack'"), std::string::npos);
  EXPECT_EQ(animator.currentState(), "Idle");
  EXPECT_FALSE(animator.hasParameter("IsUnlocked2"));
}

TEST_F(AnimatorTest, CallbacksMaySwitchStateMidUpdate) {
  // This handler replaces the one set by the fixture. Were it added beside it, A would be recorded
  // twice.
  animator.onEvent([this](const std::string& e) {
    seen.push_back(e);
    if (e == "B") animator.play("Fade");
  });
  animator.update(5.0f);  // stops at B: the rest of the step is dropped
  EXPECT_EQ(animator.currentState(), "Fade");
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", ">Fade"}));
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsANoOp) {
  Animator empty;
  empty.setTrigger("Hit");
  empty.update(1);
  EXPECT_EQ(empty.currentState(), "");
  EXPECT_EQ(empty.currentFrame(), nullptr);
  EXPECT_FALSE(empty.play("Idle"));
}

}  // namespace
}  // namespace dl
