/*
 * Plays scripted finger and mouse gestures through the engine's input module and checks what the
 * static input queries, the double tap and the swipe make of them. The fixture builds a scene from
 * text in which both gestures call a probe component, so their results are read as a tap count and
 * a list of vectors. A scripted press, move or release takes effect in the next frame, so the
 * tests run a frame before they look. A replaceable hit tester plays the interface and decides
 * which positions lie on a button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/UiHitTester.h"
#include "game/Objects/Player/Input/DoubleTapInput.h"
#include "game/Objects/Player/Input/InputManager.h"
#include "game/Objects/Player/Input/SwipeDetection.h"

namespace dl {

// Receives the gestures' bound callback lists.
class InputTestProbe : public Component {
 public:
  int taps = 0;
  std::vector<Vec3> swipes;
  void Tap() { ++taps; }
  void Swipe(Vec3 v) { swipes.push_back(v); }
};
// The scene text in the fixture names this type and its methods as strings, so they must be
// registered for the bindings to resolve.
DL_REGISTER_TYPE(InputTestProbe, Component) {
  t.method("Tap", &InputTestProbe::Tap);
  t.method("Swipe", &InputTestProbe::Swipe);
}

namespace {

// The tests count time in frames of this length: 9 frames are 0.15 s and 15 are 0.25 s.
constexpr float kDt = 1.0f / 60;
const Vec2 kOnButton{50, 50};
const Vec2 kOffButton{300, 500};

// The user interface with one button covering (0, 0)..(80, 80).
class OneButtonUi : public UiHitTester {
 public:
  bool isOverInteractive(Vec2 p) const override { return p.x >= 0 && p.x <= 80 && p.y >= 0 && p.y <= 80; }
  bool clickPath(const std::string&) override { return false; }
};

class TouchInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setUiHitTester(engine, &ui);
    std::vector<std::string> errs;
    // Tap takes no argument. The swipe binding is marked dynamic so that the probe receives the
    // vector the gesture sends, not a value fixed in the scene.
    ASSERT_TRUE(engine.system<SceneLoader>().buildFromText("input.json", R"({"entities": [
        {"name": "Probe", "components": [{"type": "InputTestProbe"}]},
        {"name": "Player", "components": [
          {"type": "DoubleTapInput", "OnDoubleTap": [{"target": "Probe:InputTestProbe", "method": "Tap"}]},
          {"type": "SwipeDetection", "OnSwipe": [{"target": "Probe:InputTestProbe", "method": "Swipe", "dynamic": true}]}
        ]}]})", scene, &errs)) << (errs.empty() ? "" : errs[0]);
    // The built entities join the world here, and only then are their components looked up.
    for (Entity* e : scene.roots()) engine.place(*e);
    probe = engine.findComponent<InputTestProbe>();
    taps = engine.findComponent<DoubleTapInput>();
    swipe = engine.findComponent<SwipeDetection>();
    ASSERT_TRUE(probe && taps && swipe);
  }
  void TearDown() override { setUiHitTester(engine, nullptr); }
  void frame() { engine.runFrame(kDt); }
  ScriptedInput& finger() { return input.scripted(); }

  // Declared before the engine, so it is destroyed after it and the engine never holds a dead hit
  // tester.
  OneButtonUi ui;
  Engine engine;
  InputModule& input = engine.addModule<InputModule>();
  Scene& scene = engine.createScene("Input");
  InputTestProbe* probe = nullptr;
  DoubleTapInput* taps = nullptr;
  SwipeDetection* swipe = nullptr;
};

using Pointer = ScriptedInput::Pointer;

}  // namespace

// A finger on a button never starts anything; the mouse's moves and releases are not tested against
// the interface, its press is (so a click on a button is not a dash on a desktop either).
TEST_F(TouchInputTest, QueriesIgnoreAFingerOverTheInterface) {
  struct Case {
    const char* name;
    Pointer pointer;
    Vec2 at;
    // When false, no hit tester is installed, so a press at the button's position counts like one
    // in the open.
    bool uiOpen;
    bool down, continuous, up;
  };
  const Case cases[] = {
      {"finger on a button", Pointer::Touch, kOnButton, true, false, false, false},
      {"finger in the arena", Pointer::Touch, kOffButton, true, true, true, true},
      {"finger, no interface open", Pointer::Touch, kOnButton, false, true, true, true},
      {"mouse on a button", Pointer::Mouse, kOnButton, true, false, true, true},
      {"mouse in the arena", Pointer::Mouse, kOffButton, true, true, true, true},
  };
  for (const Case& c : cases) {
    setUiHitTester(engine, c.uiOpen ? &ui : nullptr);
    finger().setPointer(c.pointer);
    finger().press(c.at);
    frame();
    EXPECT_EQ(InputManager::InputExistsDown(), c.down) << c.name;
    EXPECT_EQ(InputManager::InputExistsContinuous(), c.continuous) << c.name;
    // Pressing and position are reported even over a button; only the start, hold and release
    // queries depend on the interface.
    EXPECT_TRUE(InputManager::IsPressing()) << c.name;
    EXPECT_EQ(InputManager::GetInput(0), Vec3(c.at)) << c.name;
    finger().release();
    frame();
    EXPECT_EQ(InputManager::InputExistsUp(), c.up) << c.name;
    EXPECT_FALSE(InputManager::IsPressing()) << c.name;
    // One more frame lets the finished press clear before the next case starts.
    frame();
  }
}

TEST_F(TouchInputTest, MovedAnswersToTheFingerAndTheHeldButton) {
  finger().press(kOffButton);
  frame();
  // This frame reports the press as a start, so the moved query stays false until the finger
  // changes position in a later frame.
  EXPECT_FALSE(InputManager::InputExistsMoved());  // a touch moves only after its first frame
  finger().moveTo(kOffButton + Vec2(10, 0));
  frame();
  EXPECT_TRUE(InputManager::InputExistsMoved());
  frame();
  EXPECT_FALSE(InputManager::InputExistsMoved());  // stationary
  EXPECT_TRUE(InputManager::InputExistsContinuous());
  finger().release();
  frame();

  finger().setPointer(Pointer::Mouse);
  finger().press(kOffButton);
  frame();
  frame();
  EXPECT_TRUE(InputManager::InputExistsMoved());  // the held button counts as moving
}

TEST_F(TouchInputTest, ACancelledFingerCountsAsNothing) {
  finger().press(kOffButton);
  frame();
  SDL_Event lost{};
  // Losing window focus makes the module cancel the touch that is still down, with no release from
  // the finger.
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.handleEvent(lost);
  frame();
  // Confirms that a cancelled touch is really present, so the false answers below are not just
  // those of an empty screen. Even the release query stays false: a cancel does not count as
  // lifting the finger.
  ASSERT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FALSE(InputManager::InputExistsDown());
  EXPECT_FALSE(InputManager::InputExistsMoved());
  EXPECT_FALSE(InputManager::InputExistsUp());
  EXPECT_FALSE(InputManager::InputExistsContinuous());
  EXPECT_FALSE(InputManager::IsPressing());
}

// The queries are static and can be called with no input module added; they then answer false and
// the zero vector.
TEST(TouchInputNoEngine, QueriesAnswerNothingWithoutAnInputModule) {
  Engine engine;
  EXPECT_FALSE(InputManager::InputExistsDown());
  EXPECT_FALSE(InputManager::IsPressing());
  EXPECT_EQ(InputManager::GetInput(0), Vec3());
}

TEST_F(TouchInputTest, DoubleTapNeedsTheSecondPressWithinTheWindow) {
  struct Case {
    const char* name;
    std::vector<int> pressFrames;  // each press is released one frame later
    Vec2 firstAt;
    bool active;
    int expected;
  };
  // The window lies between 0.15 s and 0.25 s. A completed pair uses up both presses: with presses
  // at 0, 4 and 8, the first two make a tap and the third waits alone, giving 1. A press on a
  // button opens no window, so the one after it is only a first press.
  const Case cases[] = {
      {"0.15 s apart", {0, 9}, kOffButton, true, 1},
      {"0.25 s apart", {0, 15}, kOffButton, true, 0},
      {"a third press opens a new window", {0, 4, 8}, kOffButton, true, 1},
      {"four quick presses are two double taps", {0, 4, 8, 12}, kOffButton, true, 2},
      {"the first press lands on a button", {0, 9}, kOnButton, true, 0},
      {"switched off", {0, 9}, kOffButton, false, 0},
  };
  for (const Case& c : cases) {
    probe->taps = 0;
    taps->ToggleDoubleTap(c.active);
    // Cleared by hand so that a first press left waiting by an earlier case cannot pair with this
    // one's.
    taps->firstTouch = false;
    // Runs one frame past the last press so that its release is also sent: for a press at 9 the
    // loop ends with frame 10.
    for (int f = 0; f <= c.pressFrames.back() + 1; ++f) {
      for (size_t i = 0; i < c.pressFrames.size(); ++i) {
        if (c.pressFrames[i] == f) finger().press(i == 0 ? c.firstAt : kOffButton);
        if (c.pressFrames[i] + 1 == f) finger().release();
      }
      frame();
    }
    for (int f = 0; f < 30; ++f) frame();  // let any open window close
    EXPECT_EQ(probe->taps, c.expected) << c.name;
  }
}

TEST_F(TouchInputTest, SwitchedOffDoubleTapKeepsItsWindowOpen) {
  finger().press(kOffButton);
  frame();
  finger().release();
  taps->ToggleDoubleTap(false);
  // A full second passes, far longer than the window, but the window does not run out while the
  // gesture is off. The press after switching it on again therefore still counts as the second.
  for (int f = 0; f < 60; ++f) frame();
  taps->ToggleDoubleTap(true);
  finger().press(kOffButton);
  frame();
  EXPECT_EQ(probe->taps, 1);
}

TEST_F(TouchInputTest, SwipeLongerThanTheMinimumIsSentAgainstTheTravel) {
  struct Case {
    const char* name;
    Pointer pointer;
    Vec2 from, to;
    bool sent;
    Vec3 direction;
  };
  // The vector sent is start minus end, normalised: from (100, 100) to (100, 300) it is (0, -200),
  // so (0, -1, 0). The length must exceed 20 pixels, not just reach it.
  const Case cases[] = {
      {"20 pixels exactly", Pointer::Touch, {100, 100}, {120, 100}, false, {}},
      {"21 pixels", Pointer::Touch, {100, 100}, {121, 100}, true, {-1, 0, 0}},
      {"downwards on the screen", Pointer::Touch, {100, 100}, {100, 300}, true, {0, -1, 0}},
      {"with the mouse", Pointer::Mouse, {100, 100}, {100, 300}, true, {0, -1, 0}},
      // The press on the button is ignored, so the release measures from the previous gesture's start.
      {"starting on a button", Pointer::Touch, {50, 50}, {50, 300}, true, Vec3((Vec2(400, 400) - Vec2(50, 300)).normalized())},
  };
  for (const Case& c : cases) {
    setUiHitTester(engine, nullptr);
    probe->swipes.clear();
    // A neutral gesture first (too short to send), so every case starts from known positions.
    finger().setPointer(Pointer::Touch);
    // Pressing and releasing at one point has length 0 and sends nothing, but it leaves (400, 400)
    // as the remembered start. The case that begins on a button is measured from there: (350, 100)
    // normalised is about (0.96, 0.27).
    finger().press({400, 400});
    frame();
    finger().release();
    frame();
    frame();
    probe->swipes.clear();

    setUiHitTester(engine, &ui);
    finger().setPointer(c.pointer);
    finger().press(c.from);
    frame();
    finger().moveTo(c.to);
    frame();
    finger().release();
    frame();
    frame();
    // A fatal check, because the lines below read the first swipe and need it to exist.
    ASSERT_EQ(probe->swipes.size(), c.sent ? 1u : 0u) << c.name;
    if (c.sent) {
      EXPECT_NEAR(probe->swipes[0].x, c.direction.x, 1e-6) << c.name;
      EXPECT_NEAR(probe->swipes[0].y, c.direction.y, 1e-6) << c.name;
      EXPECT_EQ(probe->swipes[0].z, 0) << c.name;
    }
  }
}

}  // namespace dl
