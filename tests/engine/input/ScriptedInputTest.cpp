#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/UiHitTester.h"

using namespace dl;

namespace {

// A stage of 0.025 s makes the script times whole stages: 0.1 s is four of them.
constexpr float kDt = 0.025f;

// Keeps what it was sent, in order. It refuses only the path "Missing", so a test can provoke a
// failed click.
class RecordingUi : public UiHitTester {
 public:
  bool isOverInteractive(Vec2) const override { return false; }
  bool clickPath(const std::string& path) override {
    clicks.push_back(path);
    return path != "Missing";
  }
  bool typeText(const std::string& utf8) override {
    typed.push_back(utf8);
    return true;
  }
  bool typeKey(const std::string& key) override {
    // The brackets tell a key from typed text: the enter key becomes "[enter]", the word would be
    // "enter".
    typed.push_back("[" + key + "]");
    return true;
  }
  std::vector<std::string> clicks, typed;
};

class ScriptedInputTest : public ::testing::Test {
 protected:
  Engine engine;  // the hit tester that scripted clicks reach is its
  ScriptedInputTest() : in(InputModule::Config{false, 1000, 2000}) {}
  void SetUp() override { log::setQuiet(true); }
  void TearDown() override {
    log::setQuiet(false);
  }
  ScriptedInput& script() { return in.scripted(); }
  // One input stage; returns touch 0 (an empty Canceled one when there is none).
  Touch stage() {
    in.step(kDt);
    return in.getTouch(0);
  }
  InputModule in;
};

}  // namespace

TEST_F(ScriptedInputTest, DragInterpolatesOneMovePerStage) {
  ASSERT_TRUE(script().loadText(R"({"events": [
      {"t": 0, "type": "press", "x": 0, "y": 0},
      {"t": 0.025, "type": "drag", "x": 0, "y": 0, "toX": 100, "toY": 200, "duration": 0.1},
      {"t": 0.15, "type": "release"}]})"));
  EXPECT_EQ(stage().phase, TouchPhase::Began);
  std::vector<Vec2> path;
  std::vector<TouchPhase> phases;
  for (int i = 0; i < 6; ++i) {
    Touch t = stage();
    path.push_back(t.position);
    phases.push_back(t.phase);
  }
  const std::vector<Vec2> expected = {{0, 0}, {25, 50}, {50, 100}, {75, 150}, {100, 200}, {100, 200}};
  // The times are sums of floats, so positions are compared within a small distance and not
  // exactly.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_LT(Vec2::distance(path[i], expected[i]), 1e-3f) << "stage " << i + 1;
  // The drag's first stage is at its own start (no move yet), then moves, then the release.
  const std::vector<TouchPhase> expectedPhases = {TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Moved,
                                                  TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended};
  EXPECT_EQ(phases, expectedPhases);
  EXPECT_TRUE(script().finished());
}

// With no press before it, the drag supplies its own press and release. It begins in stage 2 at
// (100, 200), needs two stages for its 0.05 s, and ends one stage after reaching (300, 200), so
// the last move is still seen as Moved.
TEST_F(ScriptedInputTest, DragWithTheFingerUpIsAWholeGesture) {
  ASSERT_TRUE(script().loadText(R"({"events": [
      {"frame": 2, "type": "drag", "space": "normalized", "x": 0.1, "y": 0.1, "toX": 0.3, "toY": 0.1, "duration": 0.05}]})"));
  std::vector<std::pair<TouchPhase, Vec2>> seen;
  for (int i = 0; i < 7; ++i) {
    Touch t = stage();
    // Stages without a finger return id -1 and are left out, so the list holds just the gesture.
    if (t.fingerId >= 0) seen.emplace_back(t.phase, t.position);
  }
  const std::vector<std::pair<TouchPhase, Vec2>> expected = {{TouchPhase::Began, {100, 200}},
                                                             {TouchPhase::Moved, {200, 200}},
                                                             {TouchPhase::Moved, {300, 200}},
                                                             {TouchPhase::Ended, {300, 200}}};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first) << "touch " << i;
    EXPECT_LT(Vec2::distance(seen[i].second, expected[i].second), 1e-3f) << "touch " << i;
  }
  EXPECT_TRUE(script().finished());
}

// Each bad event is reported with its index; the good ones around it still run.
TEST_F(ScriptedInputTest, MalformedEventsAreReportedAndSkipped) {
  // The second member is a piece of the expected message, enough to show that the entry was
  // refused for the right reason.
  struct Case {
    const char* event;
    const char* why;
  };
  const Case cases[] = {
      {R"("press")", "must be an object"},
      {R"({"type": "press", "x": 1, "y": 2})", "\"t\""},
      {R"({"t": 1, "frame": 2, "type": "press", "x": 1, "y": 2})", "either"},
      {R"({"t": -1, "type": "key", "key": "back"})", ">= 0"},
      {R"({"frame": 1.5, "type": "key", "key": "back"})", "integer"},
      {R"({"t": 0, "type": "jump"})", "unknown type \"jump\""},
      {R"({"t": 0, "type": "press", "x": "left", "y": 2})", "\"x\" and \"y\""},
      {R"({"t": 0, "type": "drag", "x": 0, "y": 0, "toX": 1, "duration": 1})", "\"toX\" and \"toY\""},
      {R"({"t": 0, "type": "drag", "x": 0, "y": 0, "toX": 1, "toY": 1})", "duration"},
      {R"({"t": 0, "type": "key", "key": "home"})", "\"back\""},
      {R"({"t": 0, "type": "click"})", "\"path\""},
      {R"({"t": 0, "type": "text"})", "\"text\" needs"},
      {R"({"t": 0, "type": "text", "text": 5})", "\"text\" needs"},
      {R"({"t": 0, "type": "press", "x": 1, "y": 2, "space": "world"})", "\"space\""},
      {R"({"t": 0, "type": "press", "x": 1, "y": 2, "colour": 3})", "unknown key \"colour\""},
  };
  for (const Case& c : cases) {
    InputModule fresh;
    // The bad entry stands between two good ones, so its index, counted from 0, is 1.
    std::string text = std::string(R"({"events": [{"t": 0, "type": "key", "key": "back"}, )") + c.event +
                       R"(, {"t": 0, "type": "press", "x": 5, "y": 6}]})";
    // Loading succeeds in spite of a bad entry; the problem is found in errors() and not in the
    // return value.
    ASSERT_TRUE(fresh.scripted().loadText(text, "bad.json")) << c.event;
    ASSERT_EQ(fresh.scripted().errors().size(), 1u) << c.event;
    const std::string& err = fresh.scripted().errors()[0];
    EXPECT_NE(err.find("bad.json: event 1: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
    EXPECT_EQ(fresh.scripted().scheduledCount(), 2u);
    // Both good events are due at time 0, so one step is enough to see the back key and the press.
    // Without a "space" key the position is in pixels, hence (5, 6).
    fresh.step(kDt);
    EXPECT_TRUE(fresh.backPressed()) << c.event;
    EXPECT_EQ(fresh.getTouch(0).position, Vec2(5, 6)) << c.event;
  }
}

TEST_F(ScriptedInputTest, UnusableDocumentsScheduleNothing) {
  // In turn: broken JSON, no "events" key, an array at the top, and an "events" that is not an
  // array. Unlike a single bad entry, each makes the load fail and logs exactly one error.
  for (const char* text : {"{not json", R"({"evts": []})", R"([1, 2])", R"({"events": {}})"}) {
    int errorsBefore = log::tally().errors;
    EXPECT_FALSE(script().loadText(text)) << text;
    EXPECT_EQ(script().scheduledCount(), 0u);
    EXPECT_EQ(log::tally().errors, errorsBefore + 1) << text;
  }
  EXPECT_FALSE(script().loadFile("/nonexistent/input.json"));
  EXPECT_NO_THROW(stage());
}

// Time 0.05 is reached in the third stage (0, 0.025, 0.05), and frame 4 is the fifth stage, so the
// flags are true at indexes 2 and 4.
TEST_F(ScriptedInputTest, EventsFireAtTheirTimeOrFrame) {
  ASSERT_TRUE(script().loadText(R"({"events": [
      {"t": 0.05, "type": "key", "key": "back"},
      {"frame": 4, "type": "key", "key": "back"}]})"));
  std::vector<bool> backs;
  for (int i = 0; i < 6; ++i) {
    in.step(kDt);
    backs.push_back(in.backPressed());
  }
  EXPECT_EQ(backs, (std::vector<bool>{false, false, true, false, true, false}));
}

TEST_F(ScriptedInputTest, ClicksGoToTheUiByPath) {
  RecordingUi ui;
  ASSERT_TRUE(script().loadText(R"({"events": [
      {"frame": 1, "type": "click", "path": "Canvas/Pause"},
      {"frame": 2, "type": "click", "path": "Missing"}]})"));
  stage();
  EXPECT_TRUE(ui.clicks.empty());
  stage();  // no interface open yet: a warning, no crash
  EXPECT_TRUE(ui.clicks.empty());
  setUiHitTester(engine, &ui);
  // Read after the earlier stages, so the growth by one belongs to the refused "Missing" click
  // alone.
  int warningsBefore = log::tally().warnings;
  stage();
  // The list holds no "Canvas/Pause": a click that found no interface is dropped and not kept for
  // later.
  EXPECT_EQ(ui.clicks, std::vector<std::string>{"Missing"});
  EXPECT_EQ(log::tally().warnings, warningsBefore + 1);
  script().click("Canvas/Retry");
  EXPECT_EQ(ui.clicks.size(), 1u);  // at the next input stage
  stage();
  EXPECT_EQ(ui.clicks.back(), "Canvas/Retry");
}

// Typing reaches the field being edited; "back" stays the platform's back key.
TEST_F(ScriptedInputTest, TextAndFieldKeysGoToTheUi) {
  RecordingUi ui;
  setUiHitTester(engine, &ui);
  ASSERT_TRUE(script().loadText(R"({"events": [
      {"frame": 0, "type": "text", "text": "Zoë"},
      {"frame": 0, "type": "key", "key": "backspace"},
      {"frame": 1, "type": "key", "key": "enter"},
      {"frame": 1, "type": "key", "key": "back"}]})"));
  stage();
  EXPECT_EQ(ui.typed, (std::vector<std::string>{"Zoë", "[backspace]"}));
  stage();
  EXPECT_EQ(ui.typed.back(), "[enter]");
  EXPECT_TRUE(in.backPressed());
}

// Direct calls are queued like scripted events, which is why the touch count is still 0 right
// after the press.
TEST_F(ScriptedInputTest, ProgrammaticFingerActsAtTheNextStage) {
  script().press({10, 20});
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(stage().phase, TouchPhase::Began);
  script().moveTo({30, 20});
  EXPECT_EQ(stage().deltaPosition, Vec2(20, 0));
  // The finger is still down here, so the old gesture is ended first and the new one begins a
  // stage later.
  script().press({50, 50});  // pressing again starts a new gesture
  EXPECT_EQ(stage().phase, TouchPhase::Ended);
  EXPECT_EQ(stage().phase, TouchPhase::Began);
  script().release();
  script().release();  // already released: ignored
  EXPECT_EQ(stage().phase, TouchPhase::Ended);
  EXPECT_EQ(stage().fingerId, -1);
}

// The "pointer" key turns the script's presses into mouse input, so no touch appears. The release
// carries its own position, and the mouse moves to (8, 9) with it.
TEST_F(ScriptedInputTest, MousePointerDrivesThePrimaryButton) {
  ASSERT_TRUE(script().loadText(R"({"pointer": "mouse", "events": [
      {"frame": 0, "type": "press", "x": 4, "y": 5},
      {"frame": 1, "type": "release", "x": 8, "y": 9}]})"));
  in.step(kDt);
  EXPECT_TRUE(in.getMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition(), Vec2(4, 5));
  EXPECT_EQ(in.touchCount(), 0);
  in.step(kDt);
  EXPECT_TRUE(in.getMouseButtonUp(0));
  EXPECT_EQ(in.mousePosition(), Vec2(8, 9));
}
