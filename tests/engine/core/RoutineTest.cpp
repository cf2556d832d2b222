// Stepped routines: every kind of wait, nesting, and stopping with the owner (locals destroyed).
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Probe.h"
#include "engine/core/Log.h"

using namespace dltest;

namespace {

// Counts live instances: a routine's locals must be destroyed when it is stopped.
struct Local {
  // Points at the test's own counter, so the count can still be read after the coroutine frame
  // holding this object is gone.
  int* live;
  explicit Local(int* l) : live(l) { ++*live; }
  ~Local() { --*live; }
};

// A bare owner for routines. The using-declaration makes startRoutine callable from the tests and
// from Restarter's destructor, which are outside the class.
struct Host : dl::Component {
  using dl::Component::startRoutine;
};

class RoutineTest : public ::testing::Test {
 protected:
  dl::Engine engine;
  // Initialised from engine, so engine has to stay declared above it.
  dl::Scene& scene = engine.createScene("T");
  Host* host = nullptr;
  std::vector<std::string> log;
  int live = 0;
  // Places the entity before the test body runs, so each test begins with an active host that may
  // start routines.
  void SetUp() override {
    dl::Entity* e = scene.createEntity("H");
    host = e->addComponent<Host>();
    engine.place(*e);
  }
  // The default step of 0.1 s is what the waiting tests count in: a wait of 0.25 s needs three
  // frames.
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.runFrame(dt);
  }
  int64_t frame() const { return engine.time().frameCount; }
};

// Each entry carries the frame number at which it was written, so the test sees both the order and
// the frame of every part.
dl::Routine oneFrame(std::vector<std::string>* log, const dl::Engine* e) {
  log->push_back("a" + std::to_string(e->time().frameCount));
  co_await dl::NextFrame{};
  log->push_back("b" + std::to_string(e->time().frameCount));
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOneFramePerNextFrame) {
  engine.runFrame(0.1f);
  // The body runs inside startRoutine up to its first co_await. One frame has passed by then, so
  // it logs "a1"; the next frame resumes it and logs "b2".
  auto h = host->startRoutine(oneFrame(&log, &engine));
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
  EXPECT_TRUE(h.isRunning());
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2"}));
  EXPECT_TRUE(h.done());
}

dl::Routine waitScaled(float s, bool* done) {
  co_await dl::WaitSeconds{s};
  *done = true;
}
dl::Routine waitReal(float s, bool* done) {
  co_await dl::WaitRealSeconds{s};
  *done = true;
}
dl::Routine waitUntil(const bool* flag, bool* done) {
  co_await dl::WaitUntil{[flag] { return *flag; }};
  *done = true;
}

TEST_F(RoutineTest, ScaledSecondsStopWhileTimeScaleIsZeroRealSecondsDoNot) {
  bool scaled = false, real = false;
  host->startRoutine(waitScaled(0.25f, &scaled));
  host->startRoutine(waitReal(0.25f, &real));
  // Set after both routines began waiting, so this also covers a change of scale in the middle of
  // a wait. Five frames add 0.5 s of real time and no scaled time.
  engine.setTimeScale(0);
  frames(5);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  engine.setTimeScale(1);
  // The scaled wait continues from zero: two frames give 0.2 s, short of 0.25 s, and the third
  // brings it to 0.3 s.
  frames(2);
  EXPECT_FALSE(scaled);
  frames(1);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  bool flag = false, done = false;
  host->startRoutine(waitUntil(&flag, &done));
  frames(3);
  EXPECT_FALSE(done);
  // Changing the flag does not resume anything by itself; the condition is looked at again during
  // the next frame.
  flag = true;
  frames(1);
  EXPECT_TRUE(done);
}

struct EofProbe : dl::Component {
  std::vector<std::string>* log = nullptr;
  using dl::Component::startRoutine;
  void lateUpdate() override { log->push_back("late"); }
};
dl::Routine endOfFrame(std::vector<std::string>* log) {
  co_await dl::EndOfFrame{};
  log->push_back("eof");
  co_await dl::EndOfFrame{};
  log->push_back("eof2");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFrameUpdatesOfTheSameFrame) {
  auto* p = host->entity().addComponent<EofProbe>();
  p->log = &log;
  // Lets the new component run a frame first, then drops what it logged, so the expected list
  // starts with the routine's own frames.
  frames(1);
  log.clear();
  // Started between frames, so the first EndOfFrame resumes in the coming frame after its
  // lateUpdate. The second wait is then entered at the end of that frame and lasts until the end
  // of the next one.
  p->startRoutine(endOfFrame(&log));
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"late", "eof", "late", "eof2"}));
}

dl::Routine inner(std::vector<std::string>* log, int* live) {
  Local l(live);
  log->push_back("inner-begin");
  co_await dl::NextFrame{};
  co_await dl::NextFrame{};
  log->push_back("inner-end");
}
// Awaits two children in turn. While a child is suspended both its Local and this one are alive,
// so live is 2.
dl::Routine outer(std::vector<std::string>* log, int* live) {
  Local l(live);
  log->push_back("outer-begin");
  co_await inner(log, live);
  log->push_back("outer-after-inner");
  co_await inner(log, live);
  log->push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd) {
  auto h = host->startRoutine(outer(&log, &live));
  EXPECT_EQ(live, 2);
  // The first child waits twice, so it ends in the second frame. The parent resumes in that same
  // frame and starts the second child at once, which is why "inner-begin" is already the last
  // entry.
  frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-after-inner", "inner-begin"}));
  frames(2);
  EXPECT_EQ(log.back(), "outer-end");
  EXPECT_TRUE(h.done());
  EXPECT_EQ(live, 0);
}

// {how the owner goes away}
struct StopCase {
  const char* name;
  std::function<void(Host&)> stop;
  // False when stop destroys the host or its entity. The test must not touch the host after its
  // later frames in those cases.
  bool ownerStillRuns;
};
// RoutineTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class StopWithOwner : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopWithOwner, StoppedMidChildDestroysEveryFrame) {
  auto h = host->startRoutine(outer(&log, &live));
  frames(1);
  ASSERT_EQ(live, 2);  // suspended inside the nested child
  // Both coroutine frames must go during this call, before another engine frame runs: the check on
  // live follows directly.
  GetParam().stop(*host);
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(h.done());
  // More frames than the child still needed, so a routine that had survived would have logged
  // "inner-end" by now.
  frames(3);
  EXPECT_EQ(log.back(), "inner-begin");
  if (GetParam().ownerStillRuns) {
    // a restarted routine runs again
    host->setEnabled(true);
    // Undoes both ways of switching the owner off, so the restart below works for whichever case
    // ran.
    host->entity().setActive(true);
    host->startRoutine(outer(&log, &live));
    EXPECT_EQ(live, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Owner, StopWithOwner,
    ::testing::Values(StopCase{"Disabled", [](Host& h) { h.setEnabled(false); }, true},
                      StopCase{"EntityDeactivated", [](Host& h) { h.entity().setActive(false); }, true},
                      StopCase{"Destroyed", [](Host& h) { h.destroy(); }, false},
                      StopCase{"EntityDestroyed", [](Host& h) { h.entity().destroy(); }, false},
                      StopCase{"StopAll", [](Host& h) { h.stopAllRoutines(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

dl::Routine destroyOwner(Host* h, int* live, std::vector<std::string>* log) {
  Local l(live);
  co_await dl::NextFrame{};
  // The coroutine is still executing here, so its frame has to outlive this call. It is freed
  // later in the same frame, as live is 0 once frames(1) returns.
  h->entity().destroy();
  log->push_back("after-destroy");  // runs: the routine stops at its next wait
  co_await dl::NextFrame{};
  log->push_back("never");
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnOwner) {
  auto h = host->startRoutine(destroyOwner(host, &live, &log));
  frames(1);
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(log, (std::vector<std::string>{"after-destroy"}));
  frames(2);
  EXPECT_TRUE(scene.entities().empty());
}

dl::Routine stopsOthers(Host* owner, std::vector<std::string>* log) {
  co_await dl::NextFrame{};
  owner->stopAllRoutines();  // also stops itself
  log->push_back("stopped-all");
  co_await dl::NextFrame{};
  log->push_back("never");
}

// A local whose destructor starts a new routine: stopping must not trip over the runner's own list.
dl::Routine idle(int* live) {
  Local l(live);
  // Has no end of its own, so live only drops when something stops the routine.
  for (;;) co_await dl::NextFrame{};
}
struct Restarter {
  Host* h;
  int* live;
  // Runs while the coroutine frame is being destroyed, so startRoutine is entered from within
  // stopAllRoutines.
  ~Restarter() { h->startRoutine(idle(live)); }
};
dl::Routine withRestarter(Host* h, int* live) {
  Restarter r{h, live};
  for (;;) co_await dl::NextFrame{};
}

TEST_F(RoutineTest, StopAllFromInsideARoutineAndLocalsThatStartRoutines) {
  int other = 0;
  // Each outer holds two Locals while waiting, so other stands at 8 before the frame in which
  // stopsOthers ends them all.
  for (int i = 0; i < 4; ++i) host->startRoutine(outer(&log, &other));
  host->startRoutine(stopsOthers(host, &log));
  frames(1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "stopped-all"), 1);
  frames(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "never"), 0);

  // withRestarter has no Local of its own, so live counts only the idle routines begun by the
  // destructors.
  for (int i = 0; i < 8; ++i) host->startRoutine(withRestarter(host, &live));
  host->stopAllRoutines();  // each destroyed frame starts a routine on a still-enabled owner
  frames(1);
  // Ends the idle routines that the first stop gave rise to. Their locals start nothing, so live
  // settles at 0.
  host->stopAllRoutines();
  EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
  host->setEnabled(false);
  bool done = false;
  // The refused start still returns a usable handle, one that is already done. Even a wait of 0 s
  // leaves the flag unset.
  auto h = host->startRoutine(waitScaled(0, &done));
  EXPECT_TRUE(h.done());
  EXPECT_FALSE(done);
}

dl::Routine throws(std::vector<std::string>* log) {
  co_await dl::NextFrame{};
  throw std::runtime_error("bad data");
}
dl::Routine survivesChildError(std::vector<std::string>* log) {
  // The child's exception is not rethrown here: the await finishes as if the child had ended
  // normally, and the parent continues.
  co_await throws(log);
  log->push_back("parent-goes-on");
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndEndsThatRoutine) {
  dl::log::setQuiet(true);
  // The tally may already hold errors, so the test compares with this starting value.
  int errors = dl::log::tally().errors;
  host->startRoutine(survivesChildError(&log));
  EXPECT_NO_THROW(frames(2));
  dl::log::setQuiet(false);
  EXPECT_GT(dl::log::tally().errors, errors);
  EXPECT_EQ(log, (std::vector<std::string>{"parent-goes-on"}));
}

}  // namespace
