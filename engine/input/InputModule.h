#pragma once
// The one source of truth for the finger. SDL touch events and the mouse buttons are queued by
// handleEvent() (called by the application's event pump) or by a ScriptedInput, and applied once per
// frame at the input stage, so every component sees the same picture for the whole frame.
//
// Rules:
//  - Touch-generated mouse events (button/motion `which == SDL_TOUCH_MOUSEID`) and mouse-generated touch
//    events (`touchId == SDL_MOUSE_TOUCHID`) are dropped: a finger is never seen twice.
//  - Touches are listed in the order they began; touch 0 is "the finger". Finger ids are small integers
//    (0, 1, ...), the lowest free one at touch-down. The mouse is not in the touch list; where a
//    pointer id is needed for it (user-interface pointer hook), it is kMousePointerId (-1).
//  - A press and a release of one finger (or mouse button) queued within one frame are both seen: the
//    touch is Began this frame and Ended the next one. Every later event of that finger (or of the
//    mouse) waits with it, so their order is kept. A release followed by a new press is handled alike.
//  - A touch that Ended or was Canceled is listed for that one frame and gone the next.
//  - Losing the window focus (or the app going to the background) cancels every touch and releases
//    the mouse buttons.
//  - Positions are window pixels, origin top-left, y down. Normalised touch coordinates are scaled by
//    the window size (the event's window when SDL video runs, else the configured size).
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace dl {

class ScriptedInput;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = -1;
  Vec2 position;       // window pixels
  Vec2 deltaPosition;  // since the previous frame (zero in the frame it began)
  TouchPhase phase = TouchPhase::Canceled;
  int tapCount = 1;    // quick taps at about the same place count up (like a double click)
};

// One raw happening waiting for the input stage. Finger events carry the platform's finger id; mouse
// button events carry the button (0 primary, 1 secondary, 2 middle).
struct InputEvent {
  enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseMove, MouseUp, Back, CancelAll };
  Kind kind = Kind::FingerMove;
  int64_t id = 0;
  Vec2 position;
};

class InputModule : public EngineModule {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr int kMouseButtons = 3;

  struct Config {
    bool touchSupported = false;  // the platform has a touch screen
    int windowWidth = 540;        // used to scale normalised touch coordinates without a live window
    int windowHeight = 960;
  };

  InputModule();
  explicit InputModule(Config config);
  ~InputModule() override;

  // The module of the running engine, or nullptr (no engine, or no input module added).
  static InputModule* active();

  // Queues an SDL event; true when it was an input event this module uses (even if it was dropped
  // as a duplicate). Window size changes are taken at once.
  bool handleEvent(const SDL_Event& event);
  // Queues a raw event for the next input stage (scripted input, tests).
  void queue(const InputEvent& event);

  void attach(Engine& engine) override;  // adds the input stage
  // The input stage: runs the scripted source, applies the queued events, forwards the UI pointer.
  void step(float unscaledDt);

  // --- touches
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touch i of this frame; an empty Canceled touch (fingerId -1) when i is out of range.
  Touch getTouch(int i) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // --- mouse (button 0 = primary)
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mouse_; }

  // --- keys
  bool backPressed() const { return back_; }  // Escape or the system back key, this frame

  // --- platform
  bool touchSupported() const { return config_.touchSupported; }
  void setTouchSupported(bool on) { config_.touchSupported = on; }
  Vec2 windowSize() const { return {float(config_.windowWidth), float(config_.windowHeight)}; }
  void setWindowSize(int width, int height);

  ScriptedInput& scripted() { return *scripted_; }

  // The user interface's pointer in this frame: press (Began), move (Moved) and release (Ended, or
  // Canceled) of the primary pointer, in window pixels, in the order they happened. The primary pointer
  // is touch 0 when it begins, else the mouse's primary button; it is followed until it lifts. The UI
  // takes them in its own stage, right after the input stages.
  struct UiPointerEvent {
    TouchPhase phase;
    Vec2 pixel;
    bool operator==(const UiPointerEvent&) const = default;
  };
  const std::vector<UiPointerEvent>& uiPointerEvents() const { return uiEvents_; }

 private:
  void beginFrame();
  // Applies one event; false when it must wait for the next frame.
  bool apply(const InputEvent& e);
  Touch* findByPlatformId(int64_t id);
  int freeFingerId() const;
  void forwardUiPointer();
  void callUi(TouchPhase phase, Vec2 pixel);
  Vec2 touchPixel(float nx, float ny, uint32_t windowId) const;

  Config config_;
  std::unique_ptr<ScriptedInput> scripted_;
  std::vector<InputEvent> queue_;
  std::vector<UiPointerEvent> uiEvents_;
  std::vector<InputEvent> waiting_;  // scratch of step()
  std::vector<int64_t> heldFingers_;
  std::vector<Touch> touches_;
  std::vector<int64_t> platformIds_;  // parallel to touches_
  bool held_[kMouseButtons] = {};
  bool down_[kMouseButtons] = {};
  bool up_[kMouseButtons] = {};
  Vec2 mouse_;
  Vec2 uiMouseLast_;
  bool back_ = false;
  double clock_ = 0;  // unscaled seconds of input stages, for tap counting

  // tap counting
  double lastTapTime_ = -1e9;
  Vec2 lastTapPos_;
  int lastTapCount_ = 0;

  // user-interface pointer: none, a finger (by platform id) or the mouse
  enum class UiTrack { None, Finger, Mouse } uiTrack_ = UiTrack::None;
  int64_t uiFinger_ = 0;
};

}  // namespace dl
