#pragma once
// Shared fixture of the round clock and end-of-round tests: an engine that drives a test tween engine,
// two worlds and a timer-less one behind a creature selector, and a frame stepper on an exact time step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenModule.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/tween/TweenEngine.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {

class RoundFlowFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64;  // exact in binary: clocks land on whole seconds

  void SetUp() override;
  void TearDown() override;

  // Loads the worlds: $World1 (id 1, 60 s clock, followed by $World2), $World2 (id 2, last), $NoClock
  // (id 3, no level timer); the selector entity selects `selectedId`.
  void makeWorlds(int selectedId = 1);
  // Builds entities from JSON ("$" prefixed like the worlds) and places them; fails on load errors.
  void build(const std::string& sceneJson);
  template <class T> T* asset(const std::string& name) {
    return engine.system<AssetDatabase>().get<T>(names.apply(name));  // "$X": this test's X
  }
  template <class T> T* component(const std::string& entityPath) {
    Entity* e = scene.find(entityPath);
    return e ? e->getComponent<T>() : nullptr;
  }
  void frames(int n);
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
  std::vector<std::string> takeLog();

  Engine engine;
  Scene& scene = engine.createScene("RoundFlowTest");
  Prefixed names;
};

}  // namespace dl::test
