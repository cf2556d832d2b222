#pragma once
// A scripted finger for tests, replays and the autoplayer. It feeds the input module's queue, so the
// game cannot tell it from a real finger. Script format (JSON):
//
//   {"pointer": "touch",                        // optional: "touch" (default) or "mouse"
//    "events": [
//      {"t": 1.0, "type": "press", "x": 270, "y": 600},
//      {"t": 1.1, "type": "drag", "x": 270, "y": 600, "toX": 400, "toY": 300, "duration": 0.5},
//      {"t": 1.7, "type": "release"},                         // optional "x","y": move there first
//      {"t": 1.8, "type": "move", "x": 10, "y": 20},
//      {"t": 2, "type": "click", "path": "Canvas/Pause"},     // uiHitTester(Engine::current())->clickPath(path)
//      {"t": 3, "type": "text", "text": "ADA"},               // typed into the focused text field
//      {"t": 3.1, "type": "key", "key": "enter"},              // "back", or "enter" / "escape" / "backspace" on the field
//      {"frame": 200, "type": "key", "key": "back"}]}
//
// Timing: "t" is unscaled seconds, "frame" counts input stages, both from the first input stage after
// the script was loaded (that stage is t = 0, frame 0). An event fires at the first stage at or after
// its time; events due at the same stage fire in script order.
// Coordinates are window pixels; with "space": "normalized" on an event they are 0..1 of the window.
// A drag moves the finger from (x, y) to (toX, toY) over "duration" seconds, one interpolated move per
// input stage. If the finger is up when the drag starts, the drag is a whole gesture: it presses at
// (x, y), moves from the next stage on, and releases one stage after reaching (toX, toY).
// A malformed event is logged as an error naming its index and skipped; the others still run.
//
// The programmatic operations (press, moveTo, release, back, click) take effect at the next input stage.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace dl {

class InputModule;

class ScriptedInput {
 public:
  enum class Pointer { Touch, Mouse };
  // The platform finger id of the scripted touch (its fingerId in the touch list is still 0, 1, ...).
  static constexpr int64_t kFingerId = 0x5C219700;

  explicit ScriptedInput(InputModule& input);

  // Replaces the script and restarts its clock. False when the document itself is unusable (nothing
  // was scheduled); malformed events are skipped and listed in errors().
  bool loadText(std::string_view text, std::string_view sourceName = "input script");
  bool loadFile(const std::string& path);
  void clear();  // drops the script and any drag in progress
  const std::vector<std::string>& errors() const { return errors_; }
  size_t scheduledCount() const { return events_.size(); }
  // Every scheduled event has fired and no drag is running.
  bool finished() const;

  void setPointer(Pointer p) { pointer_ = p; }
  Pointer pointer() const { return pointer_; }

  // --- programmatic finger (autoplayer)
  void press(Vec2 pixel);   // a press while pressed starts a new gesture (release, then press)
  void moveTo(Vec2 pixel);
  void release();           // ignored when not pressed
  void back();
  void click(const std::string& path);
  bool isPressed() const { return pressed_; }
  Vec2 position() const { return pos_; }

  // Called by the input module at the start of each input stage.
  void pump(float unscaledDt);

 private:
  enum class Type { Press, Move, Release, Drag, Key, Click, Text };
  struct Event {
    Type type = Type::Press;
    bool byFrame = false;
    double t = 0;
    int64_t frame = 0;
    bool normalized = false;
    bool hasPos = false;
    Vec2 pos, to;
    double duration = 0;
    std::string path;  // click: the element; text: what is typed; key: the key
    bool fired = false;
  };
  struct Drag {
    bool active = false;
    Vec2 from, to;
    double start = 0, duration = 0;
    bool wholeGesture = false;
    int64_t pressFrame = -1;     // the stage of its own press (moves start at the next one)
    bool arrived = false;        // reached the end: release at the next stage (whole gesture only)
  };
  // Reads one event; on failure returns the reason.
  static bool parseEvent(const nlohmann::json& j, Event& out, std::string& why);
  void fire(const Event& e);
  void advanceDrag();
  Vec2 toPixels(Vec2 p, bool normalized) const;
  void doClick(const std::string& path);
  void doType(const Event& e);

  InputModule& input_;
  Pointer pointer_ = Pointer::Touch;
  std::vector<Event> events_;
  std::vector<std::string> errors_;
  std::vector<std::string> pendingClicks_;
  Drag drag_;
  bool started_ = false;
  double clock_ = 0;
  int64_t frame_ = 0;
  bool pressed_ = false;
  Vec2 pos_;
};

}  // namespace dl
