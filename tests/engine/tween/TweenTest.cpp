/*
 * Checks single tweens from creation to their end: values, delays, loops, callbacks, killing and
 * reuse. A builder call on the engine returns a handle on which options are chained, and update()
 * with scaled and unscaled time moves everything forward. The tests therefore create tweens, step
 * the engine and then read the target and the recorded callbacks. The engine does not keep its
 * targets alive, and handles may outlive both their tween and the engine, so several tests deal
 * with lifetimes.
 */
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenModule.h"

namespace dl {
namespace {

using testing::FakeTarget;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setQuiet(true); }
  void TearDown() override { log::setQuiet(false); }
  // Gives both clocks the same time; times splits the advance into separate updates.
  void step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) engine.update(dt, dt);
  }
  TweenEngine engine;
  // Shared ownership matters here: the engine watches the object's lifetime, and resetting this
  // pointer ends its tweens.
  std::shared_ptr<FakeTarget> target = std::make_shared<FakeTarget>();
  std::vector<std::string> calls;
  std::function<void()> record(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(TweenTest, MovesFromTheCurrentValueToTheEndAndCompletesOnce) {
  target->position = {1, 1, 0};
  auto h = engine.move(target, {3, 5, 0}, 1.0f).setEase(Ease::Linear).onComplete(record("complete"));
  // Half of the way in two updates: x = 1 + 2 * 0.5 = 2 and y = 1 + 4 * 0.5 = 3.
  step(0.25f, 2);
  EXPECT_NEAR(target->position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(target->position.y, 3.0f, 1e-5f);
  EXPECT_TRUE(h.isPlaying());
  EXPECT_FLOAT_EQ(h.elapsedPercentage(), 0.5f);
  // Runs to 1.25 seconds, past the end. The value must stop exactly on the end point, hence the
  // comparison without tolerance.
  step(0.75f);
  EXPECT_EQ(target->position, Vec3(3, 5, 0));
  // One more update shows that onComplete is not repeated.
  step(1.0f);
  EXPECT_EQ(calls, std::vector<std::string>{"complete"});
  EXPECT_FALSE(h.isActive());
  EXPECT_EQ(engine.activeCount(), 0);
}

TEST_F(TweenTest, EveryKindDrivesItsOwnProperty) {
  engine.localMove(target, {1, 2, 3}, 1);
  engine.scale(target, 2.0f, 1);
  engine.rotate(target, 90, 1);
  engine.color(target, Color{0, 0, 0, 0}, 1);
  engine.fade(target, 0.0f, 1);
  engine.fill(target, 1.0f, 1);
  engine.value(target, 7.0f, 1);
  float plain = 0;
  // Tweens over getter and setter functions have no target to watch. The captured locals must live
  // until the tween is over, which the 2 second step below takes care of.
  engine.to([&] { return plain; }, [&](float v) { plain = v; }, 4.0f, 1);
  Vec3 v3;
  engine.toVec3([&] { return v3; }, [&](Vec3 v) { v3 = v; }, {1, 1, 1}, 1);
  Color c;
  engine.toColor([&] { return c; }, [&](Color x) { c = x; }, Color{0, 0.5f, 0, 1}, 1);
  // Twice the duration, so only end values are compared and the default ease plays no part.
  step(2.0f);
  EXPECT_EQ(target->localPosition, Vec3(1, 2, 3));
  EXPECT_EQ(target->localScale, Vec3(2, 2, 2));
  EXPECT_FLOAT_EQ(target->rotation, 90);
  EXPECT_EQ(target->color, (Color{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(target->alpha, 0);
  EXPECT_FLOAT_EQ(target->fillAmount, 1);
  EXPECT_FLOAT_EQ(target->value, 7);
  EXPECT_FLOAT_EQ(plain, 4);
  EXPECT_EQ(v3, Vec3(1, 1, 1));
  EXPECT_EQ(c, (Color{0, 0.5f, 0, 1}));
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesAlone) {
  target->position = {0, 0, 0};
  engine.moveX(target, 4, 1).setEase(Ease::Linear);
  engine.localMoveY(target, 2, 1).setEase(Ease::Linear);
  engine.scaleY(target, 3, 1).setEase(Ease::Linear);
  step(0.5f);
  target->position.y = 9;  // someone else moves y meanwhile
  step(0.5f);
  // y keeps the 9 only if moveX writes its own component; writing back a whole stored vector would
  // have reset it to 0.
  EXPECT_EQ(target->position, Vec3(4, 9, 0));
  EXPECT_EQ(target->localPosition, Vec3(0, 2, 0));
  EXPECT_EQ(target->localScale, Vec3(1, 3, 1));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadAfterIt) {
  target->value = 0;
  engine.value(target, 10, 1).setDelay(0.5f).setEase(Ease::Linear).onStart(record("start"));
  step(0.4f);
  EXPECT_TRUE(calls.empty());
  target->value = 5;  // changed during the delay: the tween starts from here
  step(0.2f);          // 0.1 s into the tween
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
  // 0.6 seconds minus the delay of 0.5 leaves 0.1: 5 + (10 - 5) * 0.1 = 5.5. A start read at
  // creation would have given 1.
  EXPECT_NEAR(target->value, 5.5f, 1e-4f);
}

// active tells whether the tween should still be running after a single step of the given time;
// loops of -1 means endless.
struct LoopCase {
  LoopType type;
  int loops;
  float time;
  float expected;
  bool active;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlaceTheValueByLoopType) {
  const LoopCase& c = GetParam();
  target->value = 0;
  int steps = 0;
  auto h = engine.value(target, 1, 1).setEase(Ease::Linear).setLoops(c.loops, c.type).onStepComplete([&] { ++steps; });
  step(c.time);
  EXPECT_NEAR(target->value, c.expected, 1e-4f);
  EXPECT_EQ(h.isActive(), c.active);
  // The step callback comes once per finished pass, the last one included: 1 after 1.25 seconds,
  // 11 after 11.25, and the full loop count once the tween has ended.
  EXPECT_EQ(steps, c.active ? static_cast<int>(c.time) : c.loops);
}

// At 1.25 seconds the second pass is a quarter done: Restart gives 0.25, Yoyo runs back to 0.75,
// Incremental adds to the first pass for 1.25. A finished Yoyo with 2 loops rests at its start
// value. At 11.25 the twelfth pass is playing, which again runs backwards.
INSTANTIATE_TEST_SUITE_P(Table, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 2, 1.25f, 0.25f, true},
                                           LoopCase{LoopType::Yoyo, 2, 1.25f, 0.75f, true},
                                           LoopCase{LoopType::Incremental, 2, 1.25f, 1.25f, true},
                                           LoopCase{LoopType::Restart, 2, 5.0f, 1.0f, false},
                                           LoopCase{LoopType::Yoyo, 2, 5.0f, 0.0f, false},
                                           LoopCase{LoopType::Incremental, 3, 5.0f, 3.0f, false},
                                           LoopCase{LoopType::Restart, -1, 10.25f, 0.25f, true},
                                           LoopCase{LoopType::Yoyo, -1, 11.25f, 0.75f, true}));

TEST_F(TweenTest, KillWithoutCompletionLeavesTheValueAndSkipsOnComplete) {
  auto h = engine.value(target, 10, 1).setEase(Ease::Linear).onComplete(record("complete")).onKill(record("kill"));
  step(0.5f);
  // The value stays at 5, where the tween was. onKill is still called, onComplete is not.
  h.kill();
  step(1.0f);
  EXPECT_FLOAT_EQ(target->value, 5);
  EXPECT_EQ(calls, std::vector<std::string>{"kill"});
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenTest, KillWithCompletionSetsTheEndValueThenCallsBack) {
  auto h = engine.value(target, 10, 1).setDelay(2).onComplete(record("complete")).onKill(record("kill"));
  step(0.5f);  // still in its delay: completion must still read the start and land on the end
  h.kill(true);
  EXPECT_FLOAT_EQ(target->value, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
  // Killing a dead handle again does nothing, so no callback is repeated.
  h.kill(true);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweenTest, CompleteOnEndlessLoopsStopsAtTheEndOfTheCurrentLoop) {
  auto h = engine.value(target, 1, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo).onComplete(record("complete"));
  step(1.5f);  // in the second (backwards) loop
  // An endless tween has no last loop to jump to. The second pass runs from 1 down to 0, so
  // completing it lands on 0.
  h.complete();
  EXPECT_FLOAT_EQ(target->value, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"complete"});
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenTest, KillByIdAndByTarget) {
  auto other = std::make_shared<FakeTarget>();
  engine.value(target, 1, 1).setId("a");
  engine.fade(target, 0, 1).setId("b");
  engine.value(other, 1, 1).setId("a");
  engine.fill(other, 1, 1).setId("c");
  // The id reaches across targets and leaves two tweens: the fade on target and the fill on other.
  EXPECT_EQ(engine.killById("a"), 2);
  EXPECT_EQ(engine.activeCount(), 2);
  EXPECT_TRUE(engine.isTweening(target.get()));
  // Any interface pointer of the object, the object itself, or its token find the same tweens.
  const ITweenFill* asFill = other.get();
  EXPECT_TRUE(engine.isTweening(asFill));
  // A base pointer can hold a different address from the object itself, so the engine cannot
  // simply compare it with the pointer it was given at creation.
  EXPECT_EQ(engine.killByTarget(static_cast<const ITweenColor*>(target.get())), 1);
  // The second argument completes before killing, which is why the fill reaches 1.
  EXPECT_EQ(engine.killByTarget(std::weak_ptr<void>(other), true), 1);
  EXPECT_FLOAT_EQ(other->fillAmount, 1);
  EXPECT_EQ(engine.activeCount(), 0);
  EXPECT_FALSE(engine.isTweening(target.get()));
}

TEST_F(TweenTest, CompleteByIdAndKillAll) {
  engine.value(target, 3, 1).setId("x").onComplete(record("x"));
  engine.fade(target, 0, 1).onComplete(record("fade")).onKill(record("fadeKilled"));
  EXPECT_EQ(engine.completeById("x"), 1);
  EXPECT_FLOAT_EQ(target->value, 3);
  // The tween "x" has already ended and is not counted. Without completion the fade reports only
  // its kill.
  EXPECT_EQ(engine.killAll(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"x", "fadeKilled"}));
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenUntouchedAndSilently) {
  FakeTarget* raw = target.get();
  auto h = engine.move(target, {5, 5, 0}, 1).onComplete(record("complete")).onKill(record("kill"));
  // The lambdas hold a raw pointer the engine knows nothing about. The token from setTarget is
  // what stops the tween before the getter or setter touches a destroyed object.
  auto callback = engine.to([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 1, 1)
                      .setTarget(std::weak_ptr<void>(target))
                      .onUpdate(record("update"));
  step(0.25f);
  // The first step has recorded an update, so the list is emptied to show that neither onComplete
  // nor onKill follows the target's end.
  calls.clear();
  target.reset();  // the object is gone (ASan would flag any later touch)
  step(0.25f);
  EXPECT_FALSE(h.isActive());
  EXPECT_FALSE(callback.isActive());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(engine.activeCount(), 0);
  // Creating a tween with an already expired token gives a dead handle and leaves the object alone.
  FakeTarget standIn;
  std::weak_ptr<void> expired = std::make_shared<int>(0);
  // The braces pair an object with a separate lifetime token. Here the object is alive, but the
  // token decides.
  EXPECT_FALSE(engine.fade({standIn, expired}, 0, 1).isActive());
  step(1);
  EXPECT_FLOAT_EQ(standIn.alpha, 1);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAndReturns) {
  target->localScale = {1, 1, 1};
  target->value = 2;
  // from() swaps the roles: the given value becomes the start and the current one the end. With
  // true the value is added to the current one, so 2 + 3 = 5 is the start and 2 the end.
  engine.scale(target, 0.0f, 1).setEase(Ease::Linear).from();
  engine.value(target, 3, 1).setEase(Ease::Linear).from(true);
  EXPECT_EQ(target->localScale, Vec3(0, 0, 0));  // applied at once, before the first update
  EXPECT_FLOAT_EQ(target->value, 5);
  step(0.5f);
  EXPECT_NEAR(target->localScale.x, 0.5f, 1e-5f);
  step(0.5f);
  EXPECT_EQ(target->localScale, Vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(target->value, 2);
}

TEST_F(TweenTest, RelativeAddsToTheStartValue) {
  target->position = {1, 1, 0};
  target->rotation = 30;
  engine.move(target, {2, 0, 0}, 1).setRelative();
  engine.rotate(target, 360, 1).setRelative();
  step(1);
  EXPECT_EQ(target->position, Vec3(3, 1, 0));
  // 30 + 360 = 390: the angle is not wrapped, so a full turn really turns.
  EXPECT_FLOAT_EQ(target->rotation, 390);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesGoOn) {
  auto scaled = std::make_shared<FakeTarget>();
  engine.value(scaled, 1, 1).setEase(Ease::Linear);
  engine.value(target, 1, 1).setEase(Ease::Linear).setUpdate(true);
  // The first argument is scaled time and the second unscaled, so this is one frame of a paused
  // game. setUpdate(true) puts a tween on the second clock.
  engine.update(0.0f, 0.5f);
  EXPECT_FLOAT_EQ(scaled->value, 0);
  EXPECT_FLOAT_EQ(target->value, 0.5f);
  engine.update(0.25f, 0.0f);
  EXPECT_FLOAT_EQ(scaled->value, 0.25f);
  EXPECT_FLOAT_EQ(target->value, 0.5f);
}

TEST_F(TweenTest, PausePlayAndRestart) {
  auto h = engine.value(target, 1, 1).setEase(Ease::Linear).setAutoKill(false).onStart(record("start"));
  step(0.5f);
  h.pause();
  step(0.5f);
  EXPECT_FLOAT_EQ(target->value, 0.5f);
  EXPECT_FALSE(h.isPlaying());
  h.play();
  step(1.0f);
  EXPECT_TRUE(h.isComplete());
  EXPECT_TRUE(h.isActive());  // auto-kill off: kept for reuse
  // Rewinds at once, without waiting for an update. The start callback is not called again, as the
  // last check shows.
  h.restart();
  EXPECT_FLOAT_EQ(target->value, 0);
  step(0.25f);
  EXPECT_FLOAT_EQ(target->value, 0.25f);
  EXPECT_EQ(calls, std::vector<std::string>{"start"});
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
  target->localPosition = {1, 2, 0};
  target->localScale = {1, 1, 1};
  engine.punchPosition(target, {0.5f, 0, 0}, 1, 10, 1);
  engine.shakeScale(target, 1, {0.3f, 0.3f, 0});
  float maxDeviation = 0, maxScaleDeviation = 0;
  // Twenty steps of 0.05 seconds sample the swing over the whole second; a single step would only
  // show the end.
  for (int i = 0; i < 20; ++i) {
    step(0.05f);
    maxDeviation = std::max(maxDeviation, std::abs(target->localPosition.x - 1));
    maxScaleDeviation = std::max(maxScaleDeviation, std::abs(target->localScale.x - 1));
  }
  // The punch must reach more than half of its strength of 0.5; the end comparisons allow no
  // remainder at all.
  EXPECT_GT(maxDeviation, 0.25f);
  EXPECT_GT(maxScaleDeviation, 0.05f);
  EXPECT_EQ(target->localPosition, Vec3(1, 2, 0));
  EXPECT_EQ(target->localScale, Vec3(1, 1, 1));
}

TEST_F(TweenTest, ShakeIsDeterministicForASeed) {
  auto run = [](uint64_t seed) {
    TweenEngine e;
    e.setRandomSeed(seed);
    auto t = std::make_shared<FakeTarget>();
    e.shakePosition(t, 1, {1, 1, 0});
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
      // Ten steps of 0.07 make 0.7 seconds, so every sample lies inside the 1 second shake, where
      // the seed matters.
      e.update(0.07f, 0.07f);
      xs.push_back(t->localPosition.x);
    }
    return xs;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensDuringUpdate) {
  auto victim = engine.fade(target, 0, 10).onKill(record("victim killed"));
  engine.value(target, 1, 0.1f).onComplete([&] {
    calls.push_back("first done");
    victim.kill();
    // Created while the engine is updating, so it must not be advanced in that same update, even
    // though 0.2 seconds would cover it.
    engine.fill(target, 1, 0.1f).onStart(record("second started"));
  });
  auto self = engine.delayedCall(0.05f, [] {});
  // The tween kills itself from its own callback; the engine must get through the rest of that
  // update with it gone.
  self.onUpdate([&] { self.kill(); });
  step(0.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first done", "victim killed"}));  // the new tween waits a frame
  EXPECT_FALSE(self.isActive());
  step(0.2f);
  EXPECT_EQ(calls.back(), "second started");
  EXPECT_FLOAT_EQ(target->fillAmount, 1);
}

TEST_F(TweenTest, CompleteFromItsOwnCallbackFinishesAfterTheCurrentMove) {
  // Declared first because the callback captures the variable by reference before the handle is
  // assigned to it.
  TweenHandle h;
  h = engine.value(target, 10, 1).setEase(Ease::Linear).onUpdate([&] { h.complete(); }).onComplete(record("complete"));
  // The update first moves the value to 1, then the callback asks for completion, and the end
  // value 10 is there when the update returns. onComplete still comes only once.
  step(0.1f);
  EXPECT_FLOAT_EQ(target->value, 10);
  EXPECT_EQ(calls, std::vector<std::string>{"complete"});
  EXPECT_FALSE(h.isActive());
}

TEST_F(TweenTest, PooledNodesAreReusedAndOldHandlesStayDead) {
  for (int i = 0; i < 50; ++i) engine.value(target, 1, 0.1f);
  step(0.2f);
  step(0.01f);
  // Taken after all 50 tweens have ended and one more update has passed. Later rounds of the same
  // size must leave the number unchanged, so nodes are used again and not added.
  const size_t pool = engine.pooledCount();
  TweenHandle old = engine.value(target, 1, 0.1f);
  old.kill();
  step(0.01f);
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 50; ++i) engine.value(target, 1, 0.1f);
    step(0.2f);
  }
  EXPECT_EQ(engine.pooledCount(), pool);
  TweenHandle fresh = engine.value(target, 2, 1);
  old.kill();  // must not reach the tween now living in the same node
  EXPECT_TRUE(fresh.isActive());
}

TEST(TweenEngines, EachEngineAdvancesItsOwnTweens) {
  Engine a, b;
  a.addModule<TweenModule>();
  b.addModule<TweenModule>();
  auto target = std::make_shared<FakeTarget>();
  a.system<TweenEngine>().value(target, 1, 1);
  EXPECT_EQ(a.system<TweenEngine>().activeCount(), 1);
  EXPECT_EQ(b.system<TweenEngine>().activeCount(), 0);
  b.runFrame(0.5f);  // b's frames leave a's tweens where they are
  EXPECT_FLOAT_EQ(target->value, 0);
  a.runFrame(0.5f);
  // No ease is set, so the exact half-way value depends on the default curve; any movement is
  // enough here.
  EXPECT_GT(target->value, 0);
}

TEST_F(TweenTest, HandlesOutliveTheirEngine) {
  TweenHandle h;
  {
    TweenEngine e;
    h = e.value(target, 1, 1);
    EXPECT_TRUE(h.isActive());
  }
  EXPECT_FALSE(h.isActive());
  // There is nothing to expect afterwards: the call has to return without reaching into the
  // destroyed engine.
  h.kill(true);
}

}  // namespace
}  // namespace dl
