/*
 * Plays a timed JSON list of input events, and input requested by direct calls, through one
 * scripted pointer. loadText() fills events_; pump(), run at the start of each input step, then
 * advances the clock, the running drag and the events that are due. Press, move, release and back
 * become raw events in the InputModule's queue, while path clicks and typing go straight to the UI
 * hit tester. Script and direct calls share pressed_, pos_ and drag_, so a press from either ends
 * what the other had going.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/UiHitTester.h"

namespace dl {

using json = nlohmann::json;

namespace {
// A little slack so that t = 0.15 fires on the ninth 1/60 s stage despite rounding.
constexpr double kTimeSlack = 1e-6;

// Leaves out untouched when the key is missing or not a number, so the caller's default survives.
bool number(const json& j, const char* key, double& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<double>();
  return true;
}
}  // namespace

ScriptedInput::ScriptedInput(InputModule& input) : input_(input) {}

// Resets the script and its clock only. The pointer kind, the pressed state and waiting clicks
// carry over, so a finger that is down stays down.
void ScriptedInput::clear() {
  events_.clear();
  errors_.clear();
  drag_ = Drag{};
  started_ = false;
  clock_ = 0;
  frame_ = 0;
}

// True for an empty script. A drag has already fired when it starts, so it is checked separately
// until its release.
bool ScriptedInput::finished() const {
  return !drag_.active && std::all_of(events_.begin(), events_.end(), [](const Event& e) { return e.fired; });
}

// Each false return sets why; out may be half filled by then, and loadText() drops it.
bool ScriptedInput::parseEvent(const json& j, Event& out, std::string& why) {
  if (!j.is_object()) { why = "an event must be an object"; return false; }
  // A misspelled key rejects the event instead of being ignored. Keys are not matched to the type,
  // so "toX" on a press is accepted.
  static const std::set<std::string> known = {"t", "frame", "type", "x", "y", "toX", "toY", "duration", "key", "path", "space", "text"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) { why = "unknown key \"" + it.key() + "\""; return false; }

  bool hasT = j.contains("t"), hasFrame = j.contains("frame");
  // Equal flags mean both keys are given or neither is.
  if (hasT == hasFrame) { why = "give either \"t\" (seconds) or \"frame\""; return false; }
  if (hasT) {
    if (!number(j, "t", out.t) || !(out.t >= 0)) { why = "\"t\" must be a number of seconds >= 0"; return false; }
  } else {
    const json& f = j["frame"];
    // A value written as 3.0 is a floating-point number to the JSON library and is refused.
    if (!f.is_number_integer() || f.get<int64_t>() < 0) { why = "\"frame\" must be an integer >= 0"; return false; }
    out.byFrame = true;
    out.frame = f.get<int64_t>();
  }

  if (j.contains("space")) {
    const json& s = j["space"];
    if (s == "normalized") out.normalized = true;
    else if (s != "pixels") { why = "\"space\" must be \"pixels\" or \"normalized\""; return false; }
  }

  auto tp = j.find("type");
  if (tp == j.end() || !tp->is_string()) { why = "missing \"type\""; return false; }
  const std::string type = tp->get<std::string>();
  // Giving only one of x and y is an error even where the position is optional. hasPos tells
  // fire() whether a release should move first.
  auto readPos = [&](bool required) {
    bool hx = j.contains("x"), hy = j.contains("y");
    if (!hx && !hy && !required) return true;
    double x = 0, y = 0;
    if (!number(j, "x", x) || !number(j, "y", y)) { why = "\"" + type + "\" needs numbers \"x\" and \"y\""; return false; }
    out.pos = {float(x), float(y)};
    out.hasPos = true;
    return true;
  };
  if (type == "press" || type == "move") {
    out.type = type == "press" ? Type::Press : Type::Move;
    return readPos(true);
  }
  if (type == "release") {
    out.type = Type::Release;
    return readPos(false);
  }
  if (type == "drag") {
    out.type = Type::Drag;
    if (!readPos(true)) return false;
    double tx = 0, ty = 0;
    if (!number(j, "toX", tx) || !number(j, "toY", ty)) { why = "\"drag\" needs numbers \"toX\" and \"toY\""; return false; }
    out.to = {float(tx), float(ty)};
    if (!number(j, "duration", out.duration) || !(out.duration >= 0)) {
      why = "\"drag\" needs \"duration\", seconds >= 0";
      return false;
    }
    return true;
  }
  if (type == "key") {
    out.type = Type::Key;
    auto k = j.find("key");
    static const char* keys[] = {"back", "enter", "escape", "backspace"};
    if (k == j.end() || !k->is_string() || std::find(std::begin(keys), std::end(keys), k->get<std::string>()) == std::end(keys)) {
      why = "\"key\" must be \"back\", \"enter\", \"escape\" or \"backspace\"";
      return false;
    }
    // path holds the key name here, the typed text for "text" and the element path for "click".
    out.path = k->get<std::string>();
    return true;
  }
  if (type == "text") {
    out.type = Type::Text;
    auto t = j.find("text");
    if (t == j.end() || !t->is_string()) { why = "\"text\" needs a \"text\""; return false; }
    out.path = t->get<std::string>();
    return true;
  }
  if (type == "click") {
    out.type = Type::Click;
    auto p = j.find("path");
    if (p == j.end() || !p->is_string() || p->get<std::string>().empty()) { why = "\"click\" needs a \"path\""; return false; }
    out.path = p->get<std::string>();
    return true;
  }
  why = "unknown type \"" + type + "\" (press, move, release, drag, key, click, text)";
  return false;
}

bool ScriptedInput::loadText(std::string_view text, std::string_view sourceName) {
  // Done first, so a load that fails also drops the previous script.
  clear();
  const std::string source(sourceName);
  json doc;
  if (size_t at = jsonTooDeepAt(text); at != std::string_view::npos) {
    errors_.push_back(source + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (at byte " +
                      std::to_string(at) + ")");
    log::error("{}", errors_.back());
    return false;
  }
  try {
    doc = json::parse(text);
  } catch (const json::exception& ex) {
    errors_.push_back(source + ": not valid JSON: " + ex.what());
    log::error("{}", errors_.back());
    return false;
  }
  const json* list = nullptr;
  if (doc.is_object()) {
    auto it = doc.find("events");
    if (it != doc.end() && it->is_array()) list = &*it;
    auto p = doc.find("pointer");
    if (p != doc.end()) {
      // Without a "pointer" entry the earlier choice stays in force; a bad value is reported but
      // does not fail the load.
      if (*p == "touch") pointer_ = Pointer::Touch;
      else if (*p == "mouse") pointer_ = Pointer::Mouse;
      else {
        errors_.push_back(source + ": \"pointer\" must be \"touch\" or \"mouse\"; using the touch");
        log::error("{}", errors_.back());
        pointer_ = Pointer::Touch;
      }
    }
  }
  if (!list) {
    errors_.push_back(source + ": expected {\"events\": [...]}");
    log::error("{}", errors_.back());
    return false;
  }
  // A bad event is reported by its zero-based index and skipped; the others are kept and the load
  // still returns true.
  for (size_t i = 0; i < list->size(); ++i) {
    Event e;
    std::string why;
    if (parseEvent((*list)[i], e, why)) {
      events_.push_back(std::move(e));
    } else {
      errors_.push_back(fmt::format("{}: event {}: {}; skipped", source, i, why));
      log::error("{}", errors_.back());
    }
  }
  return true;
}

bool ScriptedInput::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    clear();
    errors_.push_back("Could not read input script " + path);
    log::error("{}", errors_.back());
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return loadText(ss.str(), path);
}

// ---------------------------------------------------------------- the finger

void ScriptedInput::press(Vec2 p) {
  using K = InputEvent::Kind;
  // Lifts first, so the module gets an up between the two downs. It then shows the lift in one
  // frame and the new press in the next.
  if (pressed_) release();
  drag_.active = false;
  pos_ = p;
  pressed_ = true;
  if (pointer_ == Pointer::Mouse) {
    input_.queue({K::MouseMove, 0, p});
    input_.queue({K::MouseDown, 0, p});
  } else {
    input_.queue({K::FingerDown, kFingerId, p});
  }
}

void ScriptedInput::moveTo(Vec2 p) {
  using K = InputEvent::Kind;
  // Remembered even when no event is sent: a touch that is not down has no hover, but a mouse
  // moves regardless.
  pos_ = p;
  if (pointer_ == Pointer::Mouse) input_.queue({K::MouseMove, 0, p});
  else if (pressed_) input_.queue({K::FingerMove, kFingerId, p});
}

void ScriptedInput::release() {
  using K = InputEvent::Kind;
  drag_.active = false;
  if (!pressed_) return;
  pressed_ = false;
  if (pointer_ == Pointer::Mouse) input_.queue({K::MouseUp, 0, pos_});
  else input_.queue({K::FingerUp, kFingerId, pos_});
}

void ScriptedInput::back() { input_.queue({InputEvent::Kind::Back, 0, {}}); }

// Kept until the next pump(), so the click runs inside the input stage and not in the caller.
void ScriptedInput::click(const std::string& path) { pendingClicks_.push_back(path); }

void ScriptedInput::doClick(const std::string& path) {
  UiHitTester* ui = uiHitTester(Engine::current());
  if (!ui) {
    log::warn("Scripted click on \"{}\": no user interface is open", path);
    return;
  }
  if (!ui->clickPath(path)) log::warn("Scripted click on \"{}\": no interactable element there", path);
}

void ScriptedInput::doType(const Event& e) {
  UiHitTester* ui = uiHitTester(Engine::current());
  const bool done = ui && (e.type == Type::Text ? ui->typeText(e.path) : ui->typeKey(e.path));
  if (!done) log::warn("Scripted typing of \"{}\": no text field is being edited", e.path);
}

// Scales by the module's stored window size: (0.5, 0.5) at 540 x 960 is (270, 480).
Vec2 ScriptedInput::toPixels(Vec2 p, bool normalized) const {
  if (!normalized) return p;
  Vec2 size = input_.windowSize();
  return {p.x * size.x, p.y * size.y};
}

// ---------------------------------------------------------------- the clock

void ScriptedInput::fire(const Event& e) {
  switch (e.type) {
    case Type::Press: press(toPixels(e.pos, e.normalized)); break;
    case Type::Move: moveTo(toPixels(e.pos, e.normalized)); break;
    case Type::Release:
      if (e.hasPos) moveTo(toPixels(e.pos, e.normalized));
      release();
      break;
    case Type::Key:
      // "escape" goes to the text field like "enter" and "backspace"; only "back" queues a Back
      // event.
      if (e.path == "back" || e.path.empty()) back();
      else doType(e);
      break;
    case Type::Text: doType(e); break;
    case Type::Click: doClick(e.path); break;
    case Type::Drag: {
      Drag d;
      d.active = true;
      d.from = toPixels(e.pos, e.normalized);
      d.to = toPixels(e.to, e.normalized);
      // Uses the scheduled time, not the stage that noticed it: a drag at t = 1.0 lasting 0.5 s
      // aims for 1.5 even if it fired at 1.01. A frame-based event has no time of its own, so it
      // starts at the clock.
      d.start = e.byFrame ? clock_ : e.t;
      d.duration = e.duration;
      // With nothing pressed the drag is a whole gesture: press, move, release. Otherwise it moves
      // the pointer already down and leaves the release to the script.
      if (!pressed_) {
        press(d.from);  // clears any drag in progress
        d.wholeGesture = true;
        d.pressFrame = frame_;
      }
      // Assigned after press(), which would switch active off again.
      drag_ = d;
      break;
    }
  }
}

void ScriptedInput::advanceDrag() {
  if (!drag_.active) return;
  if (drag_.pressFrame == frame_) return;
  // The release comes one stage after the last move. A 0.1 s drag with 0.05 s stages presses at 0,
  // is halfway at 0.05, arrives at 0.1 and lifts at 0.15.
  if (drag_.arrived) {
    drag_.active = false;
    release();
    return;
  }
  const double elapsed = clock_ - drag_.start;
  double u = drag_.duration > 0 ? elapsed / drag_.duration : 1.0;
  if (elapsed <= kTimeSlack) u = 0;
  // Must follow the test above: a zero duration at elapsed 0 first gets u = 0 and then 1. It also
  // stops a late stage from overshooting the target.
  if (elapsed + kTimeSlack >= drag_.duration) u = 1;
  moveTo(Vec2::lerp(drag_.from, drag_.to, float(u)));
  if (u >= 1) {
    if (drag_.wholeGesture) drag_.arrived = true;
    else drag_.active = false;
  }
}

void ScriptedInput::pump(float unscaledDt) {
  for (const std::string& p : pendingClicks_) doClick(p);
  pendingClicks_.clear();
  // With no script and no drag the clock stands still, so time does not run before there is
  // something to play.
  if (events_.empty() && !drag_.active) return;

  // The first pump runs at clock 0 and frame 0, so an event at "t": 0 fires there and one at
  // "frame": 3 on the fourth pump.
  if (started_) {
    clock_ += unscaledDt;
    ++frame_;
  }
  started_ = true;

  advanceDrag();  // the drag already running moves first; a release due now ends it after that
  for (Event& e : events_) {
    if (e.fired) continue;
    // Compares with <=, so a long frame skips nothing. Everything overdue fires in list order, not
    // sorted by time.
    bool due = e.byFrame ? e.frame <= frame_ : e.t <= clock_ + kTimeSlack;
    if (!due) continue;
    e.fired = true;
    fire(e);
    // Gives a drag on a pointer already down its first move in this stage; one that has just
    // pressed returns at once through pressFrame.
    if (e.type == Type::Drag) advanceDrag();
  }
}

}  // namespace dl
