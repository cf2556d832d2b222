// The documented frame order and the create/enable/start order, heard by recording components.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

using namespace dltest;

namespace {

// Resumes twice a frame: after the update hooks, and again once rendering is done. The loop has no
// exit of its own; it stops when its component is destroyed. It holds a bare pointer to the probe,
// so it must not be resumed after that.
dl::Routine frameLoop(Probe* p) {
  for (;;) {
    co_await dl::NextFrame{};
    p->rec("routine");
    co_await dl::EndOfFrame{};
    p->rec("eof");
  }
}

// The journal is declared before the engine and so outlives it, since the module and the probes
// write into it. The module is added before the test body runs, so its entries are there from the
// first frame.
class LifecycleTest : public ::testing::Test {
 protected:
  Journal j;
  dl::Engine engine;
  dl::Scene& scene = engine.createScene("Test");
  void SetUp() override { engine.addModule<RecModule>(&j); }
};

TEST_F(LifecycleTest, FrameRunsInTheDocumentedOrder) {
  Probe* a = addProbe(scene, "A", j);
  // The routine's first wait is for the next frame, so frame 1 shows neither "routine" nor "eof".
  a->on["start"] = [](Probe& p) { p.startRoutine(frameLoop(&p)); };
  // "eof" is no engine hook: the routine's own rec call triggers this handler. The entity is thus
  // destroyed after rendering and still goes in the same frame.
  a->on["eof"] = [](Probe& p) { p.entity().destroy(); };
  engine.place(a->entity());
  // Placing runs create and enable immediately, while start waits for the next frame.
  EXPECT_EQ(j, (Journal{"A.create", "A.enable"}));

  j.clear();
  engine.runFrame(0.02f);  // exactly one physics step per frame
  EXPECT_EQ(j, (Journal{"input", "ui", "A.start", "A.fixed", "physics", "A.update", "tweens", "audio", "A.late", "render"}));

  j.clear();
  engine.runFrame(0.02f);
  EXPECT_EQ(j, (Journal{"input", "ui", "A.fixed", "physics", "A.update", "A.routine", "tweens", "audio", "A.late", "render",
                        "A.eof", "A.disable", "A.destroy"}));

  j.clear();
  // With the entity gone, the module's own stages are all that is left.
  engine.runFrame(0.02f);
  EXPECT_EQ(j, (Journal{"input", "ui", "physics", "tweens", "audio", "render"}));
}

TEST_F(LifecycleTest, CreateEnableStartOrderFollowsComponentsThenChildren) {
  Probe* root = addProbe(scene, "R", j);
  auto* second = root->entity().addComponent<Probe>();
  second->journal = &j;
  second->id = "R2";
  addProbe(scene, "C", j, &root->entity());
  engine.place(root->entity());
  // With no time passing there is no physics step, so "fixed" is missing from the lists below.
  engine.runFrame(0.f);
  // The filter "R" matches both R and R2. Each component is created and enabled before the next
  // one is created, while both starts wait until the frame.
  EXPECT_EQ(only(j, "R"), (Journal{"R.create", "R.enable", "R2.create", "R2.enable", "R.start", "R2.start",
                                   "R.update", "R2.update", "R.late", "R2.late"}));
  EXPECT_EQ(only(j, "C."), (Journal{"C.create", "C.enable", "C.start", "C.update", "C.late"}));
}

TEST_F(LifecycleTest, HooksFollowEnableOrder) {
  Probe* a = addProbe(scene, "A", j);
  Probe* b = addProbe(scene, "B", j);
  engine.place(a->entity());
  engine.place(b->entity());
  // Disabling and enabling again moves A to the end of the calling order, behind B, although it
  // was placed first.
  a->setEnabled(false);
  a->setEnabled(true);  // now enabled after B
  j.clear();
  engine.runFrame(0.f);
  EXPECT_EQ(only(j, "A.update").size(), 1u);
  Journal updates;
  for (auto& s : j)
    if (s.find(".update") != std::string::npos) updates.push_back(s);
  EXPECT_EQ(updates, (Journal{"B.update", "A.update"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAFrameTakesPartFromTheNextFrame) {
  Probe* a = addProbe(scene, "A", j);
  a->on["update"] = [this](Probe& p) {
    // Limits the spawning to the second frame; otherwise each update would add another N.
    if (engine.time().frameCount != 2) return;
    engine.place(addProbe(scene, "N", j)->entity());
  };
  engine.place(a->entity());
  engine.runFrame(0.02f);
  j.clear();
  engine.runFrame(0.02f);
  // N is created and enabled on the spot in the middle of the update pass, but its start and frame
  // hooks wait for the next frame, even the late pass still to come.
  EXPECT_EQ(only(j, "N."), (Journal{"N.create", "N.enable"}));
  j.clear();
  engine.runFrame(0.02f);
  EXPECT_EQ(only(j, "N."), (Journal{"N.start", "N.fixed", "N.update", "N.late"}));
}

TEST_F(LifecycleTest, InactiveEntityWaitsForActivation) {
  Probe* a = addProbe(scene, "A", j);
  // Deactivated before placing, so even create is held back until the first activation.
  a->entity().setActive(false);
  engine.place(a->entity());
  engine.runFrame(0.f);
  EXPECT_TRUE(j.empty() || only(j, "A.").empty());
  a->entity().setActive(true);
  EXPECT_EQ(only(j, "A."), (Journal{"A.create", "A.enable"}));
  // Switching off and on before any frame has run adds a disable and enable pair, but create is
  // not repeated and start still comes once.
  a->entity().setActive(false);
  a->entity().setActive(true);
  engine.runFrame(0.f);
  EXPECT_EQ(only(j, "A."), (Journal{"A.create", "A.enable", "A.disable", "A.enable", "A.start", "A.update", "A.late"}));
}

TEST_F(LifecycleTest, EntityDeactivatedByItsOwnOnEnableCreatesNothingFurther) {
  Probe* a = addProbe(scene, "A", j);
  auto* b = a->entity().addComponent<Probe>();
  b->journal = &j;
  b->id = "B";
  // B comes second on the same entity, so its turn arrives after A's enable has deactivated it. B
  // is then not even created.
  a->on["enable"] = [](Probe& p) { p.entity().setActive(false); };
  engine.place(a->entity());
  EXPECT_EQ(only(j, "A."), (Journal{"A.create", "A.enable", "A.disable"}));
  EXPECT_TRUE(only(j, "B.").empty());
}

struct Thrower : dl::Component {
  int updates = 0;
  void update() override {
    // Counted before the throw, so the test can tell that the hook ran.
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  dl::Entity* e = scene.createEntity("T");
  auto* t = e->addComponent<Thrower>();
  Probe* after = addProbe(scene, "After", j);
  engine.place(*e);
  engine.place(after->entity());
  int errors = dl::log::tally().errors;
  // Quiet mode does not stop the tally, which is checked below. The setting is not tied to this
  // engine, so it has to be switched back afterwards.
  dl::log::setQuiet(true);
  EXPECT_NO_THROW(engine.runFrame(0.f));
  dl::log::setQuiet(false);
  EXPECT_EQ(t->updates, 1);
  // After was placed behind the thrower, so its update shows that the pass went on past the
  // exception.
  EXPECT_EQ(only(j, "After.update").size(), 1u);
  EXPECT_GT(dl::log::tally().errors, errors);
}

// Sleeps when its work runs out; someone else wakes it (an emitter's Play, a timer's start).
struct Napper : dl::Component {
  int updates = 0, work = 0;
  void update() override {
    ++updates;
    // With work at 2, the first update leaves 1 and the component stays awake; the second leaves 0
    // and puts it to sleep.
    if (--work <= 0) setUpdating(false);
  }
};

TEST_F(LifecycleTest, AComponentOffTheFrameLoopIsSkippedUntilWokenAndNeighboursGoOn) {
  dl::Entity* e = scene.createEntity("N");
  auto* n = e->addComponent<Napper>();
  n->work = 2;
  Probe* after = addProbe(scene, "After", j);
  engine.place(*e);
  engine.place(after->entity());
  for (int i = 0; i < 5; ++i) engine.runFrame(0.f);
  EXPECT_EQ(n->updates, 2) << "asleep after its work";
  EXPECT_FALSE(n->isUpdating());
  // Leaving the update pass from within its own update must not make the neighbour behind it miss
  // a call.
  EXPECT_EQ(only(j, "After.update").size(), 5u);
  // One unit of work buys exactly one more update before it falls asleep again.
  n->work = 1;
  n->setUpdating(true);
  engine.runFrame(0.f);
  EXPECT_EQ(n->updates, 3) << "woken: called from the next pass";
  // Disabled while asleep and enabled again: still asleep until woken.
  n->setEnabled(false);
  n->setEnabled(true);
  engine.runFrame(0.f);
  // Sleeping is kept apart from being enabled, so the disable and enable above did not wake it.
  EXPECT_EQ(n->updates, 3);
  n->work = 1;
  n->setUpdating(true);
  engine.runFrame(0.f);
  EXPECT_EQ(n->updates, 4);
}

}  // namespace

// Modules fill the slots of the frame order: a stage runs at its slot whatever order the modules were
// added in, after the stages added to that slot before it; one that throws is logged and the frame goes
// on; one added during a frame takes part from the next frame.
struct SlotModule : dl::EngineModule {
  Journal* j = nullptr;
  std::string id;
  std::vector<dl::Stage> slots;
  SlotModule(Journal* journal, std::string name, std::vector<dl::Stage> s) : j(journal), id(std::move(name)), slots(std::move(s)) {}
  // Registers one stage per listed slot under the same name. The callback keeps a pointer to the
  // module, so the module must live as long as its stages can run. It journals the id followed by
  // the slot's number, which tells the entries of one module apart.
  void attach(dl::Engine& e) override {
    for (dl::Stage slot : slots) e.addStage(slot, id.c_str(), [this, slot](dl::Engine&) { j->push_back(id + std::to_string(int(slot))); });
  }
};

TEST(EngineStages, ModulesFillTheSlotsOfTheFrameOrder) {
  using dl::Stage;
  Journal j;
  dl::Engine engine;
  // Lists Render before Input, and is added before "early", to show that the slot decides the
  // order. Within Input the order of adding counts, so "late" comes first there.
  engine.addModule<SlotModule>(&j, "late", std::vector<Stage>{Stage::Render, Stage::Input});
  engine.addModule<SlotModule>(&j, "early", std::vector<Stage>{Stage::Audio, Stage::Input, Stage::PhysicsStep});
  // Tweens lies between the physics step and audio, so the audio entry expected below proves that
  // the frame continued after the throw.
  engine.addStage(Stage::Tweens, "boom", [](dl::Engine&) { throw std::runtime_error("boom"); });
  bool added = false;
  engine.addStage(Stage::Ui, "adder", [&](dl::Engine& e) {
    // Without this flag another "new" stage would be added in each frame.
    if (added) return;
    added = true;
    e.addStage(Stage::Input, "new", [&](dl::Engine&) { j.push_back("new"); });
  });
  int errors = dl::log::tally().errors;
  dl::log::setQuiet(true);
  // A step of 0.02 yields one physics step, hence a single PhysicsStep entry.
  engine.runFrame(0.02f);
  dl::log::setQuiet(false);
  EXPECT_EQ(dl::log::tally().errors, errors + 1);  // the throwing tween stage
  const std::string in = std::to_string(int(Stage::Input)), ph = std::to_string(int(Stage::PhysicsStep)),
                    au = std::to_string(int(Stage::Audio)), re = std::to_string(int(Stage::Render));
  EXPECT_EQ(j, (Journal{"late" + in, "early" + in, "early" + ph, "early" + au, "late" + re}));
  j.clear();
  engine.runFrame(0.02f);
  // "new" was added last to the Input slot, so it runs after both modules there but before any
  // later slot.
  EXPECT_EQ(j, (Journal{"late" + in, "early" + in, "new", "early" + ph, "early" + au, "late" + re}));
  // Names are listed by slot and then by order of adding. A module filling two slots appears
  // twice, and the throwing stage stays registered.
  EXPECT_EQ(engine.stageNames(), (std::vector<std::string>{"Input:late", "Input:early", "Input:new", "Ui:adder", "PhysicsStep:early",
                                                           "Tweens:boom", "Audio:early", "Render:late"}));
}
