// The systems of a run: one per engine in its slot, made at first use, torn down by the engine after
// its scenes and modules in the reverse of the slot order, whatever order they were made in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using Journal = std::vector<std::string>;

struct Lower {
  static constexpr dl::SystemSlot kSystemSlot = dl::SystemSlot::Game6;
  Journal* j = nullptr;
  int uses = 0;
  ~Lower() {
    if (j) j->push_back("lower gone");
  }
};

// Made with its engine: a system may ask for the ones it needs (they come first and go last).
struct Upper {
  static constexpr dl::SystemSlot kSystemSlot = dl::SystemSlot::Game7;
  explicit Upper(dl::Engine& e) : lower(e.system<Lower>()) {}
  Lower& lower;
  Journal* j = nullptr;
  ~Upper() {
    ++lower.uses;  // still there
    if (j) j->push_back("upper gone");
  }
};

struct UsesLowerWhenDestroyed : dl::Component {
  Journal* j = nullptr;
  void onDestroy() override {
    ++engine().system<Lower>().uses;
    j->push_back("component destroyed");
  }
};

struct JournalModule : dl::EngineModule {
  Journal* j;
  explicit JournalModule(Journal* journal) : j(journal) {}
  ~JournalModule() override { j->push_back("module gone"); }
};

TEST(EngineSystems, OnePerEngineAndTornDownInTheDocumentedOrder) {
  Journal j;
  {
    dl::Engine engine;
    EXPECT_EQ(engine.findSystem<Upper>(), nullptr);
    Upper& upper = engine.system<Upper>();  // made first, but its slot comes after Lower's
    upper.j = &j;
    engine.system<Lower>().j = &j;
    EXPECT_EQ(&upper.lower, engine.findSystem<Lower>());
    EXPECT_EQ(&engine.system<Upper>(), &upper) << "one per engine";
    engine.addModule<JournalModule>(&j);
    dl::Scene& s = engine.createScene("S");
    dl::Entity* e = s.createEntity("E");
    e->addComponent<UsesLowerWhenDestroyed>()->j = &j;
    engine.place(*e);

    dl::Engine other;
    EXPECT_NE(&other.system<Lower>(), &engine.system<Lower>());
    EXPECT_EQ(other.system<Lower>().j, nullptr);
  }
  EXPECT_EQ(j, (Journal{"component destroyed", "module gone", "upper gone", "lower gone"}));
}

TEST(EngineSystems, TheCurrentEngineIsTheLastRunAndFallsBackWhenItGoes) {
  dl::Engine a;
  EXPECT_EQ(dl::Engine::currentOrNull(), &a);
  {
    dl::Engine b;
    EXPECT_EQ(dl::Engine::currentOrNull(), &b);
    a.runFrame(0.01f);
    EXPECT_EQ(dl::Engine::currentOrNull(), &a);
    b.runFrame(0.01f);
    EXPECT_EQ(dl::Engine::currentOrNull(), &b);
  }
  EXPECT_EQ(dl::Engine::currentOrNull(), &a);
}

TEST(EngineSystems, EachRunCountsItsOwnWarnings) {
  dl::Engine a, b;
  dl::log::setQuiet(true);
  a.makeCurrent();
  dl::log::warn("a's");
  b.makeCurrent();
  dl::log::warn("b's");
  dl::log::warn("b's again");
  dl::log::setQuiet(false);
  EXPECT_EQ(a.logTally().warnings, 1);
  EXPECT_EQ(b.logTally().warnings, 2);
  EXPECT_EQ(b.logTally().lastWarnings.back(), "b's again");
}

}  // namespace
