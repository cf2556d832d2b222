/*
 * Checks timelines in which one sequence plays tweens, intervals, callbacks and other sequences.
 * Each test builds a sequence with chained calls, advances the engine by hand and compares target
 * values, or the order of callbacks collected in a list. Adding a tween hands it over to the
 * sequence, and the layout is fixed once playing has begun. Most steps are linear and last one
 * second, so a value reads directly as the fraction of time played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

namespace dl {
namespace {

using testing::FakeTarget;

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setQuiet(true); }
  void TearDown() override { log::setQuiet(false); }
  // Scaled and unscaled time advance together, so the choice of clock plays no part in these
  // tests.
  void step(float dt) { engine.update(dt, dt); }
  TweenHandle linear(std::shared_ptr<FakeTarget>& t, float to, float d, const std::string& name) {
    return engine.value(t, to, d).setEase(Ease::Linear).onStart(record(name + ".start")).onComplete(record(name + ".done"));
  }
  std::function<void()> record(std::string what) {
    // The text is captured by value because the callback runs long after the argument is gone.
    return [this, what] { calls.push_back(what); };
  }
  TweenEngine engine;
  std::shared_ptr<FakeTarget> a = std::make_shared<FakeTarget>();
  std::shared_ptr<FakeTarget> b = std::make_shared<FakeTarget>();
  std::vector<std::string> calls;
};

TEST_F(SequenceTest, LeftoverTimeCarriesIntoTheNextStep) {
  auto seq = engine.sequence().append(linear(a, 1, 1, "a")).appendCallback(record("between")).append(linear(b, 1, 1, "b"));
  // Tween a uses 1 second, the callback takes no time, and the remaining 0.5 goes to b within the
  // same update.
  step(1.5f);
  EXPECT_FLOAT_EQ(a->value, 1);
  EXPECT_NEAR(b->value, 0.5f, 1e-5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.done", "between", "b.start"}));
  step(0.5f);
  EXPECT_FLOAT_EQ(b->value, 1);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, OneBigStepFiresEverythingInTimeOrderOncePerLoop) {
  // A long tween runs alongside: its completion (at 3) must come after the callbacks at 0.5 and 1.
  auto seq = engine.sequence()
                 .append(linear(a, 1, 1, "a"))
                 .insert(0, linear(b, 1, 3, "long"))
                 .insertCallback(0.5f, record("half"))
                 .insertCallback(1, record("one"))
                 .appendCallback(record("end"))
                 .setLoops(2)
                 .onStepComplete(record("loop"))
                 .onComplete(record("seq.done"));
  step(100);
  // The long tween stretches the timeline to 3 seconds, so the appended "end" falls at 3, after
  // it. At 1 second a.done and "one" coincide, and a.done, added earlier, comes first.
  const std::vector<std::string> once = {"a.start", "long.start", "half", "a.done", "one", "long.done", "end", "loop"};
  std::vector<std::string> expected = once;
  for (const auto& s : once)
    if (s != "a.start" && s != "long.start") expected.push_back(s);  // onStart fires on the first loop only
  expected.push_back("seq.done");
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, PrependJoinAndIntervalsPlaceTheSteps) {
  auto seq = engine.sequence()
                 .append(engine.value(a, 1, 1).setEase(Ease::Linear))
                 .join(engine.value(b, 1, 1).setEase(Ease::Linear))
                 .appendInterval(1)
                 .prepend(engine.fade(a, 0, 1).setEase(Ease::Linear))
                 .prependInterval(0.5f);
  // The last prepend goes to the front: pause 0 to 0.5, fade to 1.5, the joined pair to 2.5, pause
  // to 3.5. Joined tweens share one start and add no length.
  EXPECT_FLOAT_EQ(seq.duration(), 3.5f);
  step(1.0f);  // 0.5 into the fade, values not started
  EXPECT_NEAR(a->alpha, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(a->value, 0);
  step(1.0f);  // 0.5 into the joined pair
  EXPECT_NEAR(a->value, 0.5f, 1e-5f);
  EXPECT_NEAR(b->value, 0.5f, 1e-5f);
  step(1.0f);  // in the trailing interval
  EXPECT_FLOAT_EQ(b->value, 1);
  EXPECT_TRUE(seq.isActive());
  step(0.5f);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, StepsInSequenceStartFromWhereThePreviousEnded) {
  a->position = {0, 0, 0};
  engine.sequence()
      .append(engine.move(a, {1, 0, 0}, 1).setEase(Ease::Linear))
      .append(engine.move(a, {1, 2, 0}, 1).setEase(Ease::Linear));
  // Both moves were created while x was 0. If the second had read its start then, x would be back
  // at 0.5 here; it must read it when its turn comes.
  step(1.5f);
  EXPECT_NEAR(a->position.x, 1, 1e-5f);
  EXPECT_NEAR(a->position.y, 1, 1e-5f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  engine.sequence().append(linear(a, 1, 1, "a")).append(linear(b, 1, 1, "b")).setLoops(2, LoopType::Yoyo);
  // One pass lasts 2 seconds, so 2.5 is the playhead at 1.5 on its way back: a is still at its end
  // and b is half undone.
  step(2.5f);  // half a second back from the end
  EXPECT_FLOAT_EQ(a->value, 1);
  EXPECT_NEAR(b->value, 0.5f, 1e-5f);
  step(1.0f);
  EXPECT_NEAR(a->value, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(b->value, 0);
  step(1.0f);
  EXPECT_FLOAT_EQ(a->value, 0);
}

TEST_F(SequenceTest, RestartLoopsRewindTheSteps) {
  engine.sequence().append(engine.value(a, 1, 1).setEase(Ease::Linear)).setLoops(-1);
  // A quarter into the third pass; without setting a back to its start at each loop there would be
  // nothing left to move.
  step(2.25f);
  EXPECT_NEAR(a->value, 0.25f, 1e-5f);
}

TEST_F(SequenceTest, KilledWithCompletionRunsToTheEnd) {
  auto seq = engine.sequence().append(linear(a, 1, 1, "a")).appendCallback(record("cb")).append(linear(b, 2, 1, "b"));
  seq.onComplete(record("seq.done")).setId("intro");
  step(0.5f);
  // Completion plays out the rest of the timeline in order instead of only setting end values: b
  // had not begun, so its start callback still comes before its done callback.
  EXPECT_EQ(engine.killById("intro", true), 1);
  EXPECT_FLOAT_EQ(a->value, 1);
  EXPECT_FLOAT_EQ(b->value, 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.done", "cb", "b.start", "b.done", "seq.done"}));
}

TEST_F(SequenceTest, AChildsDeadTargetIsSkippedTheRestPlays) {
  auto seq = engine.sequence().append(engine.value(a, 1, 1)).join(engine.value(b, 1, 1));
  step(0.5f);
  // Drops the only owning reference. The joined tween must still reach its end and the sequence
  // must still finish.
  a.reset();
  step(1.0f);
  EXPECT_FLOAT_EQ(b->value, 1);
  EXPECT_FALSE(seq.isActive());
}

TEST_F(SequenceTest, TheSequencesOwnTokenKillsItWhole) {
  // Any shared object can serve as the token; here it has nothing to do with the tweened target.
  auto owner = std::make_shared<int>(1);
  auto seq = engine.sequence().append(engine.value(a, 1, 1)).onComplete(record("done")).setTarget(owner);
  step(0.5f);
  EXPECT_TRUE(engine.isTweening(std::weak_ptr<void>(owner)));
  // Once the token has expired, the next update drops the sequence without calling onComplete,
  // although a itself is still alive.
  owner.reset();
  step(0.1f);
  EXPECT_FALSE(seq.isActive());
  EXPECT_TRUE(calls.empty());
}

TEST_F(SequenceTest, NestedTweensAreDrivenBySequenceOnly) {
  auto child = engine.value(a, 1, 1).setEase(Ease::Linear);
  auto seq = engine.sequence().append(child);
  child.kill();  // refused: the sequence owns it now
  EXPECT_TRUE(child.isNested());
  // Only the sequence counts as active, not the tween inside it.
  EXPECT_EQ(engine.activeCount(), 1);
  step(0.5f);
  EXPECT_NEAR(a->value, 0.5f, 1e-5f);
  auto other = engine.sequence().append(child);  // already nested: ignored
  EXPECT_FLOAT_EQ(other.duration(), 0);
  step(1.0f);
  seq.append(engine.value(b, 1, 1));  // started sequences do not change
  EXPECT_FLOAT_EQ(b->value, 0);
}

TEST_F(SequenceTest, SequencesNest) {
  auto inner = engine.sequence().append(engine.value(a, 1, 1).setEase(Ease::Linear)).appendCallback(record("inner"));
  // The returned handle is dropped; the engine keeps the sequence running by itself. The inner one
  // begins at 0.5, so it is half way after 1 second and ends at 1.5, within the second step.
  engine.sequence().appendInterval(0.5f).append(inner).appendCallback(record("outer"));
  step(1.0f);
  EXPECT_NEAR(a->value, 0.5f, 1e-5f);
  step(1.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"inner", "outer"}));
}

}  // namespace
}  // namespace dl
