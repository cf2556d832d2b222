/*
 * Checks how raw SDL events become per-frame touch, mouse, back-key and UI pointer state. The
 * helpers build single events, which handleEvent takes in and the next step applies as one frame;
 * only then do the getters show the result. Several tests therefore depend on which events are
 * sent between two steps. The last two tests run the module inside an Engine, where runFrame takes
 * the place of the direct step call.
 */
#include "engine/input/InputModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace dl;

namespace {

constexpr float kDt = 1.0f / 60;

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse events
// below, which are in pixels. The device id marks the source: SDL_MOUSE_TOUCHID means the touch
// was made from a mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}
// A which of SDL_TOUCH_MOUSEID marks a mouse event that was made from a touch; the default 0
// stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// For a size change, a and b are the new width and height.
SDL_Event windowEvent(Uint8 kind, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

class InputModuleTest : public ::testing::Test {
 protected:
  // The expected pixel positions rest on this window of 1000 by 2000: a finger at (0.1, 0.1) is at
  // (100, 200).
  InputModuleTest() : in(InputModule::Config{false, 1000, 2000}) {}
  void send(const SDL_Event& e) { in.handleEvent(e); }
  TouchPhase phase0() const { return in.getTouch(0).phase; }
  InputModule in;
};

}  // namespace

// Each platform sends a finger twice (as a touch and as an emulated mouse event, or the reverse);
// only the genuine one may count.
TEST_F(InputModuleTest, DropsEmulatedEventsOfTheOtherDevice) {
  // The last two members are what one frame must show after the event. A real finger counts as a
  // touch but does not hold the mouse button.
  struct Case {
    const char* name;
    SDL_Event event;
    int touches;
    bool mouseHeld;
  };
  const Case cases[] = {
      {"real finger", finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), 1, false},
      {"mouse made from a touch", mouseButton(SDL_MOUSEBUTTONDOWN, 500, 1000, SDL_TOUCH_MOUSEID), 0, false},
      {"real mouse", mouseButton(SDL_MOUSEBUTTONDOWN, 500, 1000), 0, true},
      {"touch made from the mouse", finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), 0, false},
      {"secondary button", mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT), 0, false},
  };
  for (const Case& c : cases) {
    // A new module for each case keeps a held finger or button from leaking into the next one.
    InputModule fresh(InputModule::Config{false, 1000, 2000});
    // The return value is true for the dropped events too, so it does not tell whether an event
    // counted.
    EXPECT_TRUE(fresh.handleEvent(c.event)) << c.name;
    fresh.step(kDt);
    EXPECT_EQ(fresh.touchCount(), c.touches) << c.name;
    EXPECT_EQ(fresh.getMouseButton(0), c.mouseHeld) << c.name;
  }
}

TEST_F(InputModuleTest, TouchMadeMouseMotionDoesNotMoveTheMouse) {
  send(mouseMotion(10, 20));
  send(mouseMotion(300, 400, SDL_TOUCH_MOUSEID));
  in.step(kDt);
  EXPECT_EQ(in.mousePosition(), Vec2(10, 20));
}

// The fraction is scaled by the window size known at that moment: 0.25 of 1000 is 250, and after
// the resize 0.5 of 400 is 200. The delta is a plain difference of the two pixel positions, 200 -
// 250 and 400 - 1000, so a resize shows up in it.
TEST_F(InputModuleTest, NormalisedTouchBecomesWindowPixels) {
  send(finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f));
  in.step(kDt);
  EXPECT_EQ(in.getTouch(0).position, Vec2(250, 1000));
  send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 800));
  send(finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f));
  in.step(kDt);
  EXPECT_EQ(in.getTouch(0).position, Vec2(200, 400));
  EXPECT_EQ(in.getTouch(0).deltaPosition, Vec2(-50, -600));
}

// A press and a release within one frame: Began now, Ended next frame, gone after.
TEST_F(InputModuleTest, PressAndReleaseInOneFrameAreBothSeen) {
  send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
  send(finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f));
  send(finger(SDL_FINGERUP, 1, 0.3f, 0.1f));
  in.step(kDt);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(phase0(), TouchPhase::Began);
  EXPECT_EQ(in.getTouch(0).position, Vec2(200, 200));  // moves before the release still apply
  in.step(kDt);
  EXPECT_EQ(phase0(), TouchPhase::Ended);
  EXPECT_EQ(in.getTouch(0).position, Vec2(300, 200));
  in.step(kDt);
  EXPECT_EQ(in.touchCount(), 0);

  // The mouse follows the same rule: the release waits one frame, so code that polls once a frame
  // cannot miss a short click.
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
  send(mouseButton(SDL_MOUSEBUTTONUP, 6, 6));
  in.step(kDt);
  EXPECT_TRUE(in.getMouseButtonDown(0));
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButtonUp(0));
  in.step(kDt);
  EXPECT_FALSE(in.getMouseButtonDown(0));
  EXPECT_FALSE(in.getMouseButton(0));
  EXPECT_TRUE(in.getMouseButtonUp(0));
  EXPECT_EQ(in.mousePosition(), Vec2(6, 6));
}

// A touch can show one phase per frame, so the new press is held back until the frame after Ended.
TEST_F(InputModuleTest, ReleaseAndNewPressInOneFrameGiveEndedThenBegan) {
  send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
  in.step(kDt);
  send(finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  in.step(kDt);
  EXPECT_EQ(phase0(), TouchPhase::Ended);
  in.step(kDt);
  EXPECT_EQ(phase0(), TouchPhase::Began);
  EXPECT_EQ(in.getTouch(0).position, Vec2(500, 1000));
}

// SDL's finger ids (900, 901) are mapped to small ids counted from 0. The id stays with its finger
// while it is down, but the index given to getTouch shifts when an earlier finger leaves.
TEST_F(InputModuleTest, PhasesAndFingerIds) {
  send(finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
  in.step(kDt);
  send(finger(SDL_FINGERDOWN, 901, 0.9f, 0.9f));
  in.step(kDt);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.getTouch(0).fingerId, 0);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.getTouch(1).fingerId, 1);
  EXPECT_EQ(in.getTouch(1).phase, TouchPhase::Began);

  send(finger(SDL_FINGERMOTION, 900, 0.1f, 0.1f));  // same place: still stationary
  send(finger(SDL_FINGERUP, 900, 0.1f, 0.1f));
  in.step(kDt);
  EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Ended);
  in.step(kDt);
  ASSERT_EQ(in.touchCount(), 1);  // the second finger is now the first
  EXPECT_EQ(in.getTouch(0).fingerId, 1);
  send(finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f));
  in.step(kDt);
  // Index and id now differ: the newest finger is last in the list but has taken the id that
  // finger 900 freed.
  EXPECT_EQ(in.getTouch(1).fingerId, 0);  // the lowest free id is reused

  // An index past the end is allowed and gives an empty touch, marked by id -1.
  Touch none = in.getTouch(5);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_EQ(none.phase, TouchPhase::Canceled);
}

// Each tap takes two steps, about 33 ms, so the three presses follow quickly at the same spot and
// count 1, 2, 3.
TEST_F(InputModuleTest, QuickTapsCountUp) {
  for (int i = 0; i < 3; ++i) {
    send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    in.step(kDt);
    EXPECT_EQ(in.getTouch(0).tapCount, i + 1);
    send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    in.step(kDt);
  }
  // Sixty idle steps make about one second, long enough for the next press to count as a first tap
  // again.
  for (int i = 0; i < 60; ++i) in.step(kDt);
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  in.step(kDt);
  EXPECT_EQ(in.getTouch(0).tapCount, 1);
}

// Escape and the Android back key both count, but an auto-repeated Escape does not, so holding the
// key gives one press. The second step in each round shows that the flag clears by itself, which
// also lets the cases share one module.
TEST_F(InputModuleTest, BackKeyIsSeenForOneFrame) {
  struct Case {
    SDL_Event event;
    bool back;
  };
  const Case cases[] = {{key(SDLK_ESCAPE), true}, {key(SDLK_AC_BACK), true}, {key(SDLK_ESCAPE, true), false},
                        {key(SDLK_SPACE), false}};
  for (const Case& c : cases) {
    send(c.event);
    in.step(kDt);
    EXPECT_EQ(in.backPressed(), c.back) << c.event.key.keysym.sym;
    in.step(kDt);
    EXPECT_FALSE(in.backPressed());
  }
}

// After focus is lost the releases may never arrive, so the module has to end the held finger and
// button itself. The touch reports Canceled and not Ended, which lets a game tell it from a real
// lift.
TEST_F(InputModuleTest, LosingFocusCancelsTouchesAndReleasesTheMouse) {
  send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
  in.step(kDt);
  send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  in.step(kDt);
  EXPECT_EQ(phase0(), TouchPhase::Canceled);
  EXPECT_TRUE(in.getMouseButtonUp(0));
  EXPECT_FALSE(in.getMouseButton(0));
  send(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));  // the late release of a cancelled finger is ignored
  in.step(kDt);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputModuleTest, UiPointerFollowsThePrimaryPointerUntilItLifts) {
  using P = InputModule::UiPointerEvent;
  std::vector<P> seen;
  // Collects the pointer events of every frame in one list, since the module keeps those of the
  // latest step only.
  auto step = [&] {
    in.step(kDt);
    seen.insert(seen.end(), in.uiPointerEvents().begin(), in.uiPointerEvents().end());
  };
  send(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
  step();
  step();  // stationary: nothing
  send(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
  send(finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));  // a second finger is not the pointer
  send(finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f));
  step();
  send(finger(SDL_FINGERUP, 1, 0.2f, 0.1f));
  step();
  send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  step();  // a finger is still down, but the mouse press starts a new pointer
  // Motion and release fall in one frame, so the pointer reports a single Ended at the final place
  // (20, 10), with no Moved before it.
  send(mouseMotion(20, 10));
  send(mouseButton(SDL_MOUSEBUTTONUP, 20, 10));
  step();
  const std::vector<P> expected = {{TouchPhase::Began, {100, 200}}, {TouchPhase::Moved, {200, 200}},
                                   {TouchPhase::Ended, {200, 200}}, {TouchPhase::Began, {10, 10}},
                                   {TouchPhase::Ended, {20, 10}}};
  EXPECT_EQ(seen, expected);
  in.step(kDt);
  EXPECT_TRUE(in.uiPointerEvents().empty()) << "a frame lists only its own";
}

// The exception must be contained by runFrame, and the press queued before it must still be
// visible after that same frame.
TEST(InputModuleEngine, AFailingUiStageDoesNotEscapeAndInputStillApplies) {
  Engine engine;
  auto& in = engine.addModule<InputModule>();
  engine.addStage(Stage::Ui, "failing ui", [](Engine&) { throw std::runtime_error("boom"); });
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
  in.handleEvent(e);
  // The failure is expected, so logging is muted for this one frame and then restored for later
  // tests.
  log::setQuiet(true);
  EXPECT_NO_THROW(engine.runFrame(kDt));
  log::setQuiet(false);
  EXPECT_TRUE(in.getMouseButton(0));
}

TEST(InputModuleEngine, AppliesQueuedEventsAtTheInputStage) {
  Engine engine;
  // Holds only if no module from an earlier test's engine is still active.
  EXPECT_EQ(InputModule::active(), nullptr);
  auto& in = engine.addModule<InputModule>();
  EXPECT_EQ(InputModule::active(), &in);
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 3, 4);
  in.handleEvent(e);
  EXPECT_FALSE(in.getMouseButton(0));  // not before the frame's input stage
  engine.runFrame(kDt);
  EXPECT_TRUE(in.getMouseButtonDown(0));
}
