/*
 * Turns a JSON document into an immutable controller, or into a list of errors and a null pointer.
 * fromText() parses the text and hands it to fromJson(), which runs the parser over an empty
 * controller and gives it out only if no error was recorded. The parser works in dependency order:
 * parameters, then state names, then state bodies, any-state transitions and the default state,
 * because names are resolved to indices as they are met. Those indices are what the animator uses
 * at run time, so the order of parameters and states must not change after parsing.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace dl {

using nlohmann::json;

// The same words are accepted as a parameter's "type" in the document, so error messages match
// what the user writes. The final return covers values outside the enum.
std::string_view animParamKindName(AnimParamKind kind) {
  switch (kind) {
    case AnimParamKind::Trigger: return "trigger";
    case AnimParamKind::Bool: return "bool";
    case AnimParamKind::Float: return "float";
    case AnimParamKind::Int: return "int";
  }
  return "trigger";
}

// Linear search that returns the first match, or -1. The result is the position in the document's
// state list.
int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Also called for each parameter set or read by name at run time, at a cost that grows with the
// number of parameters.
int AnimatorController::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Reads a document into a controller, collecting every error with its path instead of stopping at the first.
class AnimatorControllerParser {
 public:
  // Keeps a reference and fills the controller in place, so the controller must outlive the
  // parser.
  explicit AnimatorControllerParser(AnimatorController& c) : c_(c) {}
  std::vector<std::string> errors;

  void parse(const json& doc) {
    if (!doc.is_object()) {
      error("", "the document must be an object");
      return;
    }
    onlyFields(doc, "", {"name", "parameters", "defaultState", "states", "anyState"});
    // Optional: without a name the controller keeps its initial one.
    if (auto* n = field(doc, "", "name")) {
      if (n->is_string()) c_.name_ = n->get<std::string>();
      else error("name", "must be a string");
    }
    if (auto* p = field(doc, "", "parameters")) parseParameters(*p);
    const json* states = field(doc, "", "states");
    if (!states) {
      error("states", "missing (a controller needs at least one state)");
      // Nothing after this can be checked without states, so the any-state list and the default
      // state go unexamined.
      return;
    }
    if (!states->is_array() || states->empty()) {
      error("states", "must be a non-empty array");
      return;
    }
    collectStateNames(*states);
    for (size_t i = 0; i < states->size(); ++i) parseState((*states)[i], "states[" + std::to_string(i) + "]", i);
    if (auto* any = field(doc, "", "anyState")) parseTransitions(*any, "anyState", c_.anyState_, true);
    if (auto* d = field(doc, "", "defaultState")) {
      if (!d->is_string()) {
        error("defaultState", "must be a state name");
      } else {
        int s = c_.findState(d->get<std::string>());
        // When the field is absent, defaultState_ keeps its initial value.
        if (s < 0) error("defaultState", "unknown state '" + d->get<std::string>() + "'");
        else c_.defaultState_ = s;
      }
    }
  }

 private:
  AnimatorController& c_;

  // Gives messages such as "states[2].name: missing"; an empty path leaves only the message.
  void error(const std::string& path, const std::string& message) {
    errors.push_back(path.empty() ? message : path + ": " + message);
  }
  static std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
  }
  // Returns a pointer into the document, or null when the key is absent. A key with a JSON null
  // still counts as present and then fails its type check.
  const json* field(const json& obj, const std::string&, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  // Reports unknown keys but lets parsing go on, so a misspelled key shows up next to the other
  // errors. It still makes the load fail.
  void onlyFields(const json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        error(join(path, it.key()), "unknown field");
  }
  bool requireObject(const json& j, const std::string& path) {
    if (j.is_object()) return true;
    error(path, "must be an object");
    return false;
  }
  // Writes to out only on success.
  bool readName(const json& obj, const std::string& path, std::string& out) {
    const json* n = field(obj, path, "name");
    if (!n) {
      error(join(path, "name"), "missing");
      return false;
    }
    if (!n->is_string() || n->get<std::string>().empty()) {
      error(join(path, "name"), "must be a non-empty string");
      return false;
    }
    out = n->get<std::string>();
    return true;
  }
  // A finite, non-negative number.
  bool readNumber(const json& obj, const std::string& path, const char* key, float& out) {
    const json* v = field(obj, path, key);
    // Absence returns false without an error, so callers that need the number must check for it
    // themselves, while others just keep the default.
    if (!v) return false;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      error(join(path, key), "must be a number");
      return false;
    }
    float f = v->get<float>();
    if (f < 0) {
      error(join(path, key), "must not be negative");
      return false;
    }
    out = f;
    return true;
  }

  void parseParameters(const json& list) {
    if (!list.is_array()) {
      error("parameters", "must be an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string path = "parameters[" + std::to_string(i) + "]";
      const json& p = list[i];
      if (!requireObject(p, path)) continue;
      onlyFields(p, path, {"name", "type", "default"});
      AnimParameter param;
      if (!readName(p, path, param.name)) continue;
      // Compares with the parameters accepted so far, so the first definition stays and the later
      // one is reported.
      if (c_.findParameter(param.name) >= 0) {
        error(join(path, "name"), "duplicate parameter '" + param.name + "'");
        continue;
      }
      const json* t = field(p, path, "type");
      // A missing or non-string type becomes an empty string, which matches no kind and ends in
      // the error branch.
      std::string type = t && t->is_string() ? t->get<std::string>() : "";
      if (type == "trigger") param.kind = AnimParamKind::Trigger;
      else if (type == "bool") param.kind = AnimParamKind::Bool;
      else if (type == "float") param.kind = AnimParamKind::Float;
      else if (type == "int") param.kind = AnimParamKind::Int;
      else {
        // Tells a missing type from a wrong one. A non-string value is shown as JSON, so 3 reads
        // "unknown type '3'".
        error(join(path, "type"), (t ? "unknown type '" + (t->is_string() ? type : t->dump()) + "'" : std::string("missing")) +
                                      " (expected trigger, bool, float or int)");
        continue;
      }
      if (const json* d = field(p, path, "default")) {
        bool ok = true;
        switch (param.kind) {
          case AnimParamKind::Trigger:
          case AnimParamKind::Bool:
            ok = d->is_boolean();
            if (ok) param.defaultBool = d->get<bool>();
            break;
          case AnimParamKind::Float:
            // Whole numbers are fine for a float, so 1 works; the int case below rejects 1.0.
            ok = d->is_number();
            if (ok) param.defaultFloat = d->get<float>();
            break;
          case AnimParamKind::Int:
            ok = d->is_number_integer();
            if (ok) param.defaultInt = d->get<int>();
            break;
        }
        // A bad default is reported but the parameter is still added, so conditions that name it
        // do not cause further errors.
        if (!ok) error(join(path, "default"), "must be a " + std::string(animParamKindName(param.kind)) + " value");
      }
      c_.parameters_.push_back(std::move(param));
    }
  }

  // Names first, so transitions may point at states defined later.
  void collectStateNames(const json& states) {
    for (size_t i = 0; i < states.size(); ++i) {
      AnimState s;
      const json& st = states[i];
      if (st.is_object()) {
        auto it = st.find("name");
        if (it != st.end() && it->is_string()) s.name = it->get<std::string>();
      }
      // Adds an entry even for a malformed state, so that index i here matches states[i] in the
      // document. parseState() relies on this to find its entry.
      c_.states_.push_back(std::move(s));
    }
  }

  void parseState(const json& st, const std::string& path, size_t index) {
    if (!requireObject(st, path)) return;
    onlyFields(st, path, {"name", "frames", "fps", "duration", "loop", "speed", "speedParameter", "events",
                          "transitions"});
    // The reference stays valid because states_ has its full size by now and does not grow during
    // this pass.
    AnimState& s = c_.states_[index];
    std::string name;
    if (readName(st, path, name)) {
      // Looks only at earlier states, so a clash is reported at the later one. The name itself was
      // already stored by collectStateNames().
      for (size_t j = 0; j < index; ++j)
        if (c_.states_[j].name == name) error(join(path, "name"), "duplicate state '" + name + "'");
    }
    if (const json* frames = field(st, path, "frames")) {
      if (!frames->is_array() || frames->empty()) {
        error(join(path, "frames"), "must be a non-empty array of frame names or indices");
      } else {
        for (size_t f = 0; f < frames->size(); ++f) {
          const json& fr = (*frames)[f];
          // A frame is either a non-empty name or an index from 0 to 2^30 - 1. The index is
          // compared as a 64-bit value first, so the later conversion to int cannot overflow.
          AnimFrame frame;
          if (fr.is_string() && !fr.get<std::string>().empty()) frame.name = fr.get<std::string>();
          else if (fr.is_number_integer() && fr.get<int64_t>() >= 0 && fr.get<int64_t>() < (1 << 30)) frame.index = fr.get<int>();
          else error(join(path, "frames[" + std::to_string(f) + "]"), "must be a frame name or a non-negative index");
          s.frames.push_back(std::move(frame));
        }
      }
      if (!field(st, path, "fps")) {
        error(join(path, "fps"), "missing (a frame sequence needs a frame rate)");
      } else if (readNumber(st, path, "fps", s.fps)) {
        // Twelve frames at 24 fps give 0.5 s. The frame count must be final here, which is why the
        // list is read first.
        if (s.fps > 0) s.duration = static_cast<float>(s.frames.size()) / s.fps;
        else error(join(path, "fps"), "must be greater than 0");
      }
      if (field(st, path, "duration")) error(join(path, "duration"), "not allowed with frames (frames / fps gives it)");
    } else {
      if (field(st, path, "fps")) error(join(path, "fps"), "only allowed with frames");
      // Optional, so the result is ignored; without it the state keeps its default duration.
      readNumber(st, path, "duration", s.duration);
    }
    if (const json* l = field(st, path, "loop")) {
      if (l->is_boolean()) s.loop = l->get<bool>();
      else error(join(path, "loop"), "must be true or false");
    }
    // Checked after both ways of setting the duration. The negated form also catches NaN.
    if (s.loop && !(s.duration > 0)) error(join(path, "loop"), "a looping state needs a duration greater than 0");
    readNumber(st, path, "speed", s.speed);
    if (const json* sp = field(st, path, "speedParameter")) {
      // Stored as an index. Only floats qualify, because the animator multiplies the speed by the
      // value's float field.
      int p = sp->is_string() ? c_.findParameter(sp->get<std::string>()) : -1;
      if (!sp->is_string()) error(join(path, "speedParameter"), "must be a parameter name");
      else if (p < 0) error(join(path, "speedParameter"), "unknown parameter '" + sp->get<std::string>() + "'");
      else if (c_.parameters_[p].kind != AnimParamKind::Float) error(join(path, "speedParameter"), "must name a float parameter");
      else s.speedParameter = p;
    }
    // Needs the duration settled above, since event times in seconds are divided by it.
    if (const json* ev = field(st, path, "events")) parseEvents(*ev, join(path, "events"), s);
    if (const json* tr = field(st, path, "transitions")) parseTransitions(*tr, join(path, "transitions"), s.transitions, false);
  }

  // Fills the state's events as normalized times, whichever unit the document uses. A bad entry is
  // reported and skipped, and the rest are still checked.
  void parseEvents(const json& list, const std::string& path, AnimState& s) {
    if (!list.is_array()) {
      error(path, "must be an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string p = path + "[" + std::to_string(i) + "]";
      const json& e = list[i];
      if (!requireObject(e, p)) continue;
      onlyFields(e, p, {"name", "time", "normalizedTime"});
      AnimEvent ev;
      if (!readName(e, p, ev.name)) continue;
      const bool hasTime = field(e, p, "time"), hasNorm = field(e, p, "normalizedTime");
      // Equal flags mean both were given or neither was, so one test covers both mistakes.
      if (hasTime == hasNorm) {
        error(p, "give exactly one of time or normalizedTime");
        continue;
      }
      float value = 0;
      if (hasNorm) {
        if (!readNumber(e, p, "normalizedTime", value)) continue;
        if (value > 1) {
          error(join(p, "normalizedTime"), "must be within 0..1");
          continue;
        }
        ev.normalizedTime = value;
      } else {
        if (!readNumber(e, p, "time", value)) continue;
        // The small tolerance accepts a time equal to the end despite float rounding; the min()
        // below then caps the result at 1.
        if (value > s.duration + 1e-6f) {
          error(join(p, "time"), "lies after the end of the state");
          continue;
        }
        // With a duration of 0.5 s, a time of 0.25 s becomes 0.5. In a state without duration only
        // times around 0 pass the check above, and they become 1, the point such a state reaches
        // in its first step.
        ev.normalizedTime = s.duration > 0 ? std::min(1.0f, value / s.duration) : 1.0f;
      }
      s.events.push_back(std::move(ev));
    }
    // The animator fires events in list order, so this sort is what gives time order. Being
    // stable, it keeps document order for events at the same time.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.normalizedTime < b.normalizedTime; });
  }

  // Shared by a state's own list and the any-state list, of which only the latter accepts
  // canTransitionToSelf. Document order is kept because it decides ties between transitions.
  void parseTransitions(const json& list, const std::string& path, std::vector<AnimTransition>& out, bool anyState) {
    if (!list.is_array()) {
      error(path, "must be an array");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string p = path + "[" + std::to_string(i) + "]";
      const json& t = list[i];
      if (!requireObject(t, p)) continue;
      if (anyState) onlyFields(t, p, {"to", "conditions", "exitTime", "canTransitionToSelf"});
      else onlyFields(t, p, {"to", "conditions", "exitTime"});
      AnimTransition tr;
      // Collects failures instead of leaving at the first, so one pass reports the target, exit
      // time and conditions together.
      bool ok = true;
      const json* to = field(t, p, "to");
      if (!to) {
        error(join(p, "to"), "missing");
        ok = false;
      } else if (!to->is_string()) {
        error(join(p, "to"), "must be a state name");
        ok = false;
      } else if ((tr.to = c_.findState(to->get<std::string>())) < 0) {
        error(join(p, "to"), "unknown state '" + to->get<std::string>() + "'");
        ok = false;
      }
      if (field(t, p, "exitTime")) {
        // There is no upper limit: a looping state may use 2.5 to leave in its third pass.
        tr.hasExitTime = readNumber(t, p, "exitTime", tr.exitTime);
        ok = ok && tr.hasExitTime;
      }
      if (const json* self = field(t, p, "canTransitionToSelf")) {
        if (self->is_boolean()) tr.canTransitionToSelf = self->get<bool>();
        else error(join(p, "canTransitionToSelf"), "must be true or false");
      }
      // parseConditions() stands on the left of && so that it runs, and reports its errors, even
      // when ok is already false.
      if (const json* conds = field(t, p, "conditions")) ok = parseConditions(*conds, join(p, "conditions"), tr) && ok;
      // Such a transition would hold at all times and fire as soon as its source state is entered.
      if (ok && tr.conditions.empty() && !tr.hasExitTime) {
        error(p, "needs conditions or an exitTime");
        ok = false;
      }
      if (ok) out.push_back(std::move(tr));
    }
  }

  // Appends to tr.conditions and returns false if any entry was bad, which keeps the whole
  // transition out of the list.
  bool parseConditions(const json& list, const std::string& path, AnimTransition& tr) {
    if (!list.is_array()) {
      error(path, "must be an array");
      return false;
    }
    bool allOk = true;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string p = path + "[" + std::to_string(i) + "]";
      const json& c = list[i];
      if (!requireObject(c, p)) {
        allOk = false;
        continue;
      }
      onlyFields(c, p, {"parameter", "mode", "value"});
      AnimCondition cond;
      const json* name = field(c, p, "parameter");
      if (!name || !name->is_string()) {
        error(join(p, "parameter"), name ? "must be a parameter name" : "missing");
        allOk = false;
        continue;
      }
      // Resolved to an index, so the animator needs no name lookup when it evaluates the
      // condition.
      cond.parameter = c_.findParameter(name->get<std::string>());
      if (cond.parameter < 0) {
        error(join(p, "parameter"), "unknown parameter '" + name->get<std::string>() + "'");
        allOk = false;
        continue;
      }
      const AnimParamKind kind = c_.parameters_[cond.parameter].kind;
      const json* mode = field(c, p, "mode");
      std::string m = mode && mode->is_string() ? mode->get<std::string>() : "";
      // Triggers have just one mode, so it may be left out; other kinds must name theirs.
      if (!mode && kind == AnimParamKind::Trigger) m = "trigger";
      bool modeOk = true;
      if (m == "trigger") {
        cond.mode = AnimConditionMode::Trigger;
        // These checks keep mode and kind in step with Animator::conditionsHold(), which picks the
        // value field to compare from the kind. A float with "equals" is refused, for example.
        modeOk = kind == AnimParamKind::Trigger;
      } else if (m == "equals" || m == "notEquals") {
        cond.mode = m == "equals" ? AnimConditionMode::Equals : AnimConditionMode::NotEquals;
        modeOk = kind == AnimParamKind::Bool || kind == AnimParamKind::Int;
      } else if (m == "greater" || m == "less") {
        cond.mode = m == "greater" ? AnimConditionMode::Greater : AnimConditionMode::Less;
        modeOk = kind == AnimParamKind::Float || kind == AnimParamKind::Int;
      } else {
        error(join(p, "mode"), mode ? "unknown mode '" + (mode->is_string() ? m : mode->dump()) +
                                          "' (expected trigger, equals, notEquals, greater or less)"
                                    : std::string("missing"));
        allOk = false;
        continue;
      }
      if (!modeOk) {
        error(join(p, "mode"), "'" + m + "' does not apply to " + std::string(animParamKindName(kind)) + " parameter '" +
                                   name->get<std::string>() + "'");
        allOk = false;
        continue;
      }
      // The value must have the parameter's own type and lands in the matching field. An int
      // parameter rejects 2.0, while a float parameter accepts 2.
      const json* value = field(c, p, "value");
      if (cond.mode == AnimConditionMode::Trigger) {
        if (value) {
          error(join(p, "value"), "a trigger condition takes no value");
          allOk = false;
        }
      } else if (!value) {
        error(join(p, "value"), "missing");
        allOk = false;
      } else if (kind == AnimParamKind::Bool && value->is_boolean()) {
        cond.boolValue = value->get<bool>();
      } else if (kind == AnimParamKind::Int && value->is_number_integer()) {
        cond.intValue = value->get<int>();
      } else if (kind == AnimParamKind::Float && value->is_number()) {
        cond.floatValue = value->get<float>();
      } else {
        error(join(p, "value"), "must be a " + std::string(animParamKindName(kind)) + " value");
        allOk = false;
      }
      tr.conditions.push_back(cond);
    }
    return allOk;
  }
};

// All or nothing: one error anywhere yields null. Errors are logged with the source as prefix and,
// if the caller passes a list, appended to it without the prefix; entries already there remain.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const json& doc, std::string_view source,
                                                                       std::vector<std::string>* errors) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorControllerParser parser(*controller);
  try {
    // An exception becomes one more entry after the errors found so far, so those are still
    // reported.
    parser.parse(doc);
  } catch (const std::exception& e) {  // json accessors on odd values; never let them escape
    parser.errors.push_back(std::string("unreadable document: ") + e.what());
  }
  if (parser.errors.empty()) return controller;
  const std::string prefix = source.empty() ? std::string("animator controller") : std::string(source);
  for (const auto& e : parser.errors) log::error("{}: {}", prefix, e);
  if (errors) errors->insert(errors->end(), parser.errors.begin(), parser.errors.end());
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::fromText(std::string_view text, std::string_view source,
                                                                       std::vector<std::string>* errors) {
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
  // Parsing from an iterator range means the text needs no terminating null.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    const std::string message = "not valid JSON";
    log::error("{}: {}", source.empty() ? std::string("animator controller") : std::string(source), message);
    if (errors) errors->push_back(message);
    return nullptr;
  }
  return fromJson(doc, source, errors);
}

}  // namespace dl
