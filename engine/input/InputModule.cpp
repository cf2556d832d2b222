/*
 * Turns SDL events and scripted input into one picture per frame of touches, mouse buttons and the
 * back key. Events collect in queue_ and change nothing but the window size until step() runs as
 * the input stage. There the script is pumped first so that its events count in the same frame,
 * last frame's edges are cleared, the queue is applied, and the UI pointer is derived from the
 * result. An event that would hide an edge of the current frame stays queued for the next step.
 */
#include "engine/input/InputModule.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace dl {
namespace {
// Taps closer than this in time and space count up tapCount.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40;

bool isFinger(InputEvent::Kind k) {
  using K = InputEvent::Kind;
  return k == K::FingerDown || k == K::FingerMove || k == K::FingerUp || k == K::FingerCancel;
}
bool isMouse(InputEvent::Kind k) {
  using K = InputEvent::Kind;
  return k == K::MouseDown || k == K::MouseMove || k == K::MouseUp;
}
// SDL numbers the middle button 2 and the right one 3, so subtracting one would swap them. The
// result indexes held_, down_ and up_; -1 means the button is not tracked.
int sdlButtonIndex(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

InputModule::InputModule() : InputModule(Config{}) {}
InputModule::InputModule(Config config) : config_(config), scripted_(std::make_unique<ScriptedInput>(*this)) {}
// Defined here because the header only forward-declares ScriptedInput, and unique_ptr needs the
// complete type to delete it.
InputModule::~InputModule() = default;

InputModule* InputModule::active() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<InputModule>() : nullptr;
}

void InputModule::setWindowSize(int width, int height) {
  // A zero or negative size is ignored and the last usable one kept, since touch coordinates are
  // multiplied by it.
  if (width > 0 && height > 0) {
    config_.windowWidth = width;
    config_.windowHeight = height;
  }
}

Vec2 InputModule::touchPixel(float nx, float ny, uint32_t windowId) const {
  int w = config_.windowWidth, h = config_.windowHeight;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(win, &ww, &wh);
      if (ww > 0 && wh > 0) { w = ww; h = wh; }
    }
  }
  // With the default 540 x 960, a touch at (0.5, 0.25) becomes pixel (270, 240).
  return {nx * float(w), ny * float(h)};
}

bool InputModule::handleEvent(const SDL_Event& ev) {
  using K = InputEvent::Kind;
  switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse: the mouse counts
      K k = ev.type == SDL_FINGERDOWN ? K::FingerDown : ev.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
      queue({k, int64_t(ev.tfinger.fingerId), touchPixel(ev.tfinger.x, ev.tfinger.y, ev.tfinger.windowID)});
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return true;  // made from a touch: the touch counts
      int b = sdlButtonIndex(ev.button.button);
      // Other buttons are swallowed: the caller gets true although nothing is queued.
      if (b < 0) return true;
      queue({ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, b, Vec2(float(ev.button.x), float(ev.button.y))});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
      queue({K::MouseMove, 0, Vec2(float(ev.motion.x), float(ev.motion.y))});
      return true;
    case SDL_KEYDOWN:
      // Holding the key down queues a single Back; its auto-repeats return false like any unused
      // key.
      if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)) {
        queue({K::Back, 0, {}});
        return true;
      }
      return false;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
        setWindowSize(ev.window.data1, ev.window.data2);
        return true;
      }
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        queue({K::CancelAll, 0, {}});
        return true;
      }
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      queue({K::CancelAll, 0, {}});
      return true;
    default:
      return false;
  }
}

void InputModule::queue(const InputEvent& e) { queue_.push_back(e); }

void InputModule::attach(Engine& engine) {
  engine.addStage(Stage::Input, "input", [this](Engine& e) { step(e.time().unscaledDeltaTime); });
}

void InputModule::step(float unscaledDt) {
  clock_ += unscaledDt;
  // Must come before the loop over queue_, or scripted events would be seen a frame late.
  scripted_->pump(unscaledDt);
  beginFrame();

  // Apply in order; an event that must wait holds back every later event of its device.
  // The buffers are members and swapped, so a frame's input allocates nothing once they have grown.
  std::vector<InputEvent>& waiting = waiting_;
  std::vector<int64_t>& heldFingers = heldFingers_;
  waiting.clear();
  heldFingers.clear();
  bool mouseHeld = false, allHeld = false;
  for (const InputEvent& e : queue_) {
    // Down(1), Up(1), Move(1), Down(2) in one frame: Down(1) applies, Up(1) is refused and puts
    // finger 1 in heldFingers, Move(1) waits behind it, and Down(2) still applies. The next queue
    // is Up(1), Move(1).
    bool wait = allHeld;
    if (!wait && isFinger(e.kind)) wait = std::find(heldFingers.begin(), heldFingers.end(), e.id) != heldFingers.end();
    if (!wait && isMouse(e.kind)) wait = mouseHeld;
    if (!wait && !apply(e)) {
      wait = true;
      if (e.kind == InputEvent::Kind::CancelAll) allHeld = true;
      else if (isFinger(e.kind)) heldFingers.push_back(e.id);
      else mouseHeld = true;
    }
    if (wait) waiting.push_back(e);
  }
  queue_.swap(waiting);

  forwardUiPointer();
}

void InputModule::beginFrame() {
  for (size_t i = 0; i < touches_.size();) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + long(i));
      // Both vectors lose the same index, or platform ids would point at the wrong touches. i
      // stays put because the next touch slides into this slot.
      platformIds_.erase(platformIds_.begin() + long(i));
      continue;
    }
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = {};
    ++i;
  }
  for (int b = 0; b < kMouseButtons; ++b) down_[b] = up_[b] = false;
  back_ = false;
  uiEvents_.clear();
}

Touch* InputModule::findByPlatformId(int64_t id) {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (platformIds_[i] == id) return &touches_[i];
  return nullptr;
}

// Ends after at most touches_.size() + 1 tries. With ids 0 and 2 listed it returns 1; a touch that
// has ended but is still listed keeps its id taken.
int InputModule::freeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

// Every refusal returns before any member is changed, because step() hands the same event in again
// next frame.
bool InputModule::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  auto endedNow = [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
  switch (e.kind) {
    case K::FingerDown: {
      if (Touch* t = findByPlatformId(e.id)) {
        if (endedNow(*t)) return false;  // lifted this frame: the new press is next frame's
        // A second down without an up (a lost event): taken as a move.
        if (t->phase != TouchPhase::Began) t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase == TouchPhase::Stationary && t->deltaPosition.sqrLength() > 0) t->phase = TouchPhase::Moved;
        return true;
      }
      Touch t;
      t.fingerId = freeFingerId();
      t.position = e.position;
      t.phase = TouchPhase::Began;
      // Measured from press to press, whichever finger it was. A press at 2.0 s and another 10
      // pixels away at 2.4 s gives tapCount 2; a third at 3.0 s is 0.6 s after the second and
      // starts again at 1.
      bool quick = clock_ - lastTapTime_ <= kMultiTapSeconds && Vec2::distance(e.position, lastTapPos_) <= kMultiTapPixels;
      t.tapCount = quick ? lastTapCount_ + 1 : 1;
      lastTapTime_ = clock_;
      lastTapPos_ = e.position;
      lastTapCount_ = t.tapCount;
      touches_.push_back(t);
      platformIds_.push_back(e.id);
      return true;
    }
    case K::FingerMove: {
      Touch* t = findByPlatformId(e.id);
      if (!t) return true;  // a finger that went down before we listened: ignored until it lifts
      if (endedNow(*t)) return false;
      if (e.position == t->position) return true;
      // Several moves in a frame add up: x going 10, 14, 20 gives a delta of 10. A touch that
      // began this frame keeps a zero delta and its Began phase, so the press stays visible.
      if (t->phase != TouchPhase::Began) t->deltaPosition += e.position - t->position;
      t->position = e.position;
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      return true;
    }
    case K::FingerUp:
    case K::FingerCancel: {
      Touch* t = findByPlatformId(e.id);
      if (!t) return true;
      if (endedNow(*t)) return true;
      if (t->phase == TouchPhase::Began) return false;  // pressed this frame: released next frame
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.kind == K::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case K::MouseDown:
    case K::MouseUp: {
      int b = int(e.id);
      if (b < 0 || b >= kMouseButtons) return true;
      bool press = e.kind == K::MouseDown;
      if (press == held_[b]) {  // no change of state (a lost event); just follow the position
        mouse_ = e.position;
        return true;
      }
      // Down and up of one button are never both set in a frame. A quick click sets down_ in this
      // step, and its release waits and sets up_ in the next.
      if (press ? up_[b] : down_[b]) return false;  // the opposite edge happened this frame
      mouse_ = e.position;
      held_[b] = press;
      (press ? down_[b] : up_[b]) = true;
      return true;
    }
    case K::MouseMove:
      mouse_ = e.position;
      return true;
    case K::Back:
      back_ = true;
      return true;
    case K::CancelAll: {
      // The cancel waits a frame if a touch or button press is new, so that readers see the press
      // before it is taken away.
      bool fresh = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
      for (int b = 0; b < kMouseButtons; ++b) fresh = fresh || down_[b];
      if (fresh) return false;
      for (Touch& t : touches_)
        if (!endedNow(t)) t.phase = TouchPhase::Canceled;
      // Held buttons get an ordinary up edge, so a UI press followed by mouse finishes as Ended,
      // not Canceled.
      for (int b = 0; b < kMouseButtons; ++b)
        if (held_[b]) { held_[b] = false; up_[b] = true; }
      return true;
    }
  }
  return true;
}

Touch InputModule::getTouch(int i) const {
  if (i < 0 || i >= touchCount()) return Touch{};
  return touches_[size_t(i)];
}

bool InputModule::getMouseButton(int b) const { return b >= 0 && b < kMouseButtons && held_[b]; }
bool InputModule::getMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && down_[b]; }
bool InputModule::getMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && up_[b]; }

// Only records the event; the list holds until beginFrame() clears it in the next step.
void InputModule::callUi(TouchPhase phase, Vec2 pixel) { uiEvents_.push_back({phase, pixel}); }

void InputModule::forwardUiPointer() {
  if (uiTrack_ == UiTrack::None) {
    // Only touch 0 can start a UI press, so a second finger landing beside one already down is not
    // picked up.
    if (!touches_.empty() && touches_[0].phase == TouchPhase::Began) {
      uiTrack_ = UiTrack::Finger;
      uiFinger_ = platformIds_[0];
      callUi(TouchPhase::Began, touches_[0].position);
    } else if (down_[0]) {
      uiTrack_ = UiTrack::Mouse;
      uiMouseLast_ = mouse_;
      callUi(TouchPhase::Began, mouse_);
    }
    return;
  }
  if (uiTrack_ == UiTrack::Finger) {
    // Looked up by platform id because the index shifts when earlier touches are erased.
    const Touch* t = findByPlatformId(uiFinger_);
    if (!t) { uiTrack_ = UiTrack::None; return; }
    if (t->phase == TouchPhase::Moved) callUi(TouchPhase::Moved, t->position);
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
      callUi(t->phase, t->position);
      uiTrack_ = UiTrack::None;
    }
    return;
  }
  // the mouse
  if (up_[0]) {
    callUi(TouchPhase::Ended, mouse_);
    uiTrack_ = UiTrack::None;
  } else if (held_[0] && !(mouse_ == uiMouseLast_)) {
    callUi(TouchPhase::Moved, mouse_);
  }
  uiMouseLast_ = mouse_;
}

}  // namespace dl
