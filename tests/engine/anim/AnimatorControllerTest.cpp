/*
 * Feeds JSON texts to AnimatorController::fromText and checks both outcomes: a controller with
 * names resolved to indices and times normalized, or a null result with messages that locate the
 * faults. The errors travel two ways, into the caller's vector as bare messages and into the log
 * with the source name in front. The log's tally is shared by the whole process, so the fixture
 * clears it before each test. The malformed documents form a table run through one parameterized
 * test.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace dl {
namespace {

// Keeps the log quiet while errors are provoked on purpose, and turns it back on afterwards for
// tests that run later in the same process. The tally still counts while the log is quiet, which
// the tests rely on.
class AnimatorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setQuiet(true);
    log::resetTally();
  }
  void TearDown() override { log::setQuiet(false); }
};

TEST_F(AnimatorControllerTest, LoadsAFullDocument) {
  std::vector<std::string> errors;
  auto c = AnimatorController::fromText(R"({
    "name": "Creature",
    "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1.5},
                   {"name": "Stage", "type": "int", "default": 2}, {"name": "On", "type": "bool", "default": true}],
    "defaultState": "Walk",
    "states": [
      {"name": "Idle", "duration": 2, "events": [{"name": "B", "time": 1.5}, {"name": "A", "normalizedTime": 0.25}],
       "transitions": [{"to": "Walk", "exitTime": 1}]},
      {"name": "Walk", "frames": ["w0", 3, "w2"], "fps": 6, "loop": true, "speedParameter": "Speed",
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Hit"}, {"parameter": "Stage", "mode": "less", "value": 3}]}]}
    ],
    "anyState": [{"to": "Idle", "conditions": [{"parameter": "On", "mode": "equals", "value": false}], "canTransitionToSelf": false}]
  })", "creature.json", &errors);
  ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(c->name(), "Creature");
  // The default state is stored as an index: "Walk" is the second entry of states, hence 1. Naming
  // a state other than the first shows that the field is really read.
  EXPECT_EQ(c->defaultState(), 1);
  const AnimState& walk = c->states()[1];
  // No duration is given for Walk, so it comes from the frames: 3 frames at 6 per second last 0.5
  // s.
  EXPECT_FLOAT_EQ(walk.duration, 0.5f);
  // A frame may be given by number or by name, and both kinds can stand in one sequence: the 3
  // lands in index, "w2" in name.
  EXPECT_EQ(walk.frames[1].index, 3);
  EXPECT_EQ(walk.frames[2].name, "w2");
  EXPECT_EQ(walk.speedParameter, c->findParameter("Speed"));
  const AnimState& idle = c->states()[0];
  ASSERT_EQ(idle.events.size(), 2u);
  EXPECT_EQ(idle.events[0].name, "A");  // sorted by time
  // B was given as 1.5 s in a state of 2 s, so it is stored as 1.5 / 2 = 0.75. A, at 0.25, comes
  // second in the text but goes first in the list.
  EXPECT_FLOAT_EQ(idle.events[1].normalizedTime, 0.75f);
  EXPECT_EQ(c->parameters()[2].defaultInt, 2);
  EXPECT_FALSE(c->anyStateTransitions()[0].canTransitionToSelf);
  EXPECT_EQ(log::tally().errors, 0);
}

// A document and the exact message it must cause. The message must match in full, path included,
// and positions in a path count from 0, so states[2] is the third state.
struct BadDoc {
  const char* text;
  const char* error;
};

class MalformedControllers : public AnimatorControllerTest, public ::testing::WithParamInterface<BadDoc> {};

// The expected message may stand anywhere among those collected, since a document can yield more
// than one. The vector's messages lack the source name; the "bad.json: " prefix is looked for in
// the log.
TEST_P(MalformedControllers, AreRejectedWithThePathOfTheFault) {
  std::vector<std::string> errors;
  EXPECT_EQ(AnimatorController::fromText(GetParam().text, "bad.json", &errors), nullptr);
  bool found = false;
  for (const auto& e : errors) found = found || e == GetParam().error;
  EXPECT_TRUE(found) << "got: " << (errors.empty() ? std::string("(no errors)") : errors.front());
  EXPECT_GE(log::tally().errors, 1);
  EXPECT_NE(log::tally().lastErrors.back().find("bad.json: "), std::string::npos);
}

// Beyond misspelled names, the rows cover rules between fields: frames need an fps, a loop needs a
// duration above 0, a transition needs a condition or an exitTime, and a bool parameter cannot be
// compared with "greater". The last row is cut off in the middle, so it fails before any field is
// looked at.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedControllers,
    ::testing::Values(
        BadDoc{R"({"states": [{"name": "Idle", "duration": 1}, {"name": "Run", "duration": 1},
                  {"name": "Hit", "duration": 1, "transitions": [{"to": "Idel", "exitTime": 1}]}]})",
               "states[2].transitions[0].to: unknown state 'Idel'"},
        BadDoc{R"({"parameters": [{"name": "On", "type": "boolean"}], "states": [{"name": "A"}]})",
               "parameters[0].type: unknown type 'boolean' (expected trigger, bool, float or int)"},
        BadDoc{R"({"parameters": [{"name": "On", "type": "bool"}],
                  "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "On", "mode": "greater", "value": 1}]}]}]})",
               "states[0].transitions[0].conditions[0].mode: 'greater' does not apply to bool parameter 'On'"},
        BadDoc{R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Hti"}]}]}]})",
               "states[0].transitions[0].conditions[0].parameter: unknown parameter 'Hti'"},
        BadDoc{R"({"states": [{"name": "A"}, {"name": "B", "fsp": 3}]})", "states[1].fsp: unknown field"},
        BadDoc{R"({"states": [{"name": "A", "frames": ["a", "b"]}]})",
               "states[0].fps: missing (a frame sequence needs a frame rate)"},
        BadDoc{R"({"states": [{"name": "A", "frames": ["a", -1], "fps": 4}]})",
               "states[0].frames[1]: must be a frame name or a non-negative index"},
        BadDoc{R"({"states": [{"name": "A", "loop": true}]})",
               "states[0].loop: a looping state needs a duration greater than 0"},
        BadDoc{R"({"states": [{"name": "A", "duration": 1, "events": [{"name": "X", "normalizedTime": 1.5}]}]})",
               "states[0].events[0].normalizedTime: must be within 0..1"},
        BadDoc{R"({"states": [{"name": "A", "duration": 1, "transitions": [{"to": "A"}]}]})",
               "states[0].transitions[0]: needs conditions or an exitTime"},
        BadDoc{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: duplicate state 'A'"},
        BadDoc{R"({"states": [{"name": "A"}], "anyState": [{"to": "B", "exitTime": 1}]})",
               "anyState[0].to: unknown state 'B'"},
        BadDoc{R"({"states": [{"name": "A"}], "defaultState": 3})", "defaultState: must be a state name"},
        BadDoc{R"({"parameters": []})", "states: missing (a controller needs at least one state)"},
        BadDoc{R"([1, 2])", "the document must be an object"},
        BadDoc{R"({"states": [{"name": "A",)", "not valid JSON"}));

TEST_F(AnimatorControllerTest, ReportsEveryErrorNotJustTheFirst) {
  std::vector<std::string> errors;
  AnimatorController::fromText(R"({"states": [{"name": "A", "speed": -1, "bogus": 1, "transitions": [{"to": "Z", "exitTime": 1}]}]})",
                               "", &errors);
  // The three are the negative speed, the unknown field "bogus" and the unknown target "Z". The
  // exact count also shows that a state without a duration is no error here, and that one fault
  // does not set off others.
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace dl
