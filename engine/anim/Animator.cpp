/*
 * Plays a controller's states against a clock held in normalized time, where 1.0 is one full pass
 * of the current state. update() turns the step into a time limit, asks firePoint() for the
 * earliest transition within it, plays events up to that point through fireEvents(), then lets
 * take() and enter() switch state and repeats with the time left. Callbacks may switch state or
 * controller in the middle of this, so each entry bumps serial_, and the loops compare it after a
 * callback to notice that their state is gone. Parameter values sit in a vector parallel to the
 * controller's parameter list, which is why param() hands out indices.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace dl {
namespace {

// Runs a callback from a moved-out copy so it may replace itself while running.
void invoke(std::function<void(const std::string&)>& slot, const std::string& arg) {
  if (!slot) return;
  auto f = std::move(slot);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. While f
  // runs, a nested call on the same slot finds it empty and returns, so calling play() from the
  // state-entered callback does not recurse into it.
  slot = nullptr;
  f(arg);
  if (!slot) slot = std::move(f);
}

// currentState() returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoState;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller, std::string name) : name_(std::move(name)) {
  setController(std::move(controller));
}

// Callbacks, speed and already given warnings survive a controller change. With a null or empty
// controller state_ stays -1, which update() and the queries test before touching any state.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  norm_ = 0;
  fresh_ = true;
  ++serial_;
  if (!controller_ || controller_->states().empty()) return;
  // One value per parameter in the same order, so a parameter index is valid in both lists.
  for (const auto& p : controller_->parameters()) values_.push_back({p.defaultBool, p.defaultFloat, p.defaultInt});
  enter(controller_->defaultState(), 0, false);
}

// Falls back from the own name to the controller's, then to a static string, since a reference is
// returned.
const std::string& Animator::name() const {
  static const std::string anonymous = "animator";
  if (!name_.empty()) return name_;
  if (controller_ && !controller_->name().empty()) return controller_->name();
  return anonymous;
}

// ------------------------------------------------------------------------------------------- parameters

int Animator::param(std::string_view pname, AnimParamKind kind) const {
  if (!controller_) {
    // warned_ holds keys of several shapes. The empty key stands for the missing controller; the
    // others use a newline to stay apart from plain parameter names.
    if (warned_.insert("").second) log::warn("Animator '{}' has no controller", name());
    return -1;
  }
  int i = controller_->findParameter(pname);
  if (i < 0) {
    if (warned_.emplace(pname).second) log::warn("Animator '{}': parameter '{}' does not exist", name(), pname);
    return -1;
  }
  AnimParamKind actual = controller_->parameters()[i].kind;
  if (actual != kind) {
    // The requested kind is part of the key, so reading one parameter wrongly as a bool and as an
    // int warns once for each.
    if (warned_.insert(std::string(pname) + "\n" + std::string(animParamKindName(kind))).second)
      log::warn("Animator '{}': parameter '{}' is a {} parameter, not a {}", name(), pname, animParamKindName(actual),
                animParamKindName(kind));
    return -1;
  }
  return i;
}

// Triggers share the b field with bools; take() clears it again.
void Animator::setTrigger(std::string_view n) {
  if (int i = param(n, AnimParamKind::Trigger); i >= 0) values_[i].b = true;
}
void Animator::resetTrigger(std::string_view n) {
  if (int i = param(n, AnimParamKind::Trigger); i >= 0) values_[i].b = false;
}
void Animator::setBool(std::string_view n, bool v) {
  if (int i = param(n, AnimParamKind::Bool); i >= 0) values_[i].b = v;
}
void Animator::setFloat(std::string_view n, float v) {
  if (int i = param(n, AnimParamKind::Float); i >= 0) values_[i].f = v;
}
void Animator::setInteger(std::string_view n, int v) {
  if (int i = param(n, AnimParamKind::Int); i >= 0) values_[i].i = v;
}
// Reading does not consume the trigger.
bool Animator::getTrigger(std::string_view n) const {
  int i = param(n, AnimParamKind::Trigger);
  return i >= 0 && values_[i].b;
}
bool Animator::getBool(std::string_view n) const {
  int i = param(n, AnimParamKind::Bool);
  return i >= 0 && values_[i].b;
}
float Animator::getFloat(std::string_view n) const {
  int i = param(n, AnimParamKind::Float);
  return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::getInteger(std::string_view n) const {
  int i = param(n, AnimParamKind::Int);
  return i >= 0 ? values_[i].i : 0;
}
// Asks without logging, unlike the getters, so it suits optional parameters.
bool Animator::hasParameter(std::string_view n) const { return controller_ && controller_->findParameter(n) >= 0; }

// ------------------------------------------------------------------------------------------- playback

bool Animator::play(std::string_view stateName, float normalizedTime) {
  int s = controller_ ? controller_->findState(stateName) : -1;
  if (s < 0) {
    if (warned_.insert("state\n" + std::string(stateName)).second)
      log::warn("Animator '{}': state '{}' does not exist", name(), stateName);
    return false;
  }
  // Negative, NaN and infinite times become 0. Values above 1 are kept, so 2.25 enters a looping
  // state in its third pass.
  enter(s, normalizedTime > 0 && std::isfinite(normalizedTime) ? normalizedTime : 0.0, true);
  return true;
}

// All fields are set before the callback runs, so it sees the new state, and a play() inside it is
// not overwritten afterwards.
void Animator::enter(int state, double norm, bool notify) {
  state_ = state;
  norm_ = norm;
  fresh_ = true;
  ++serial_;
  if (notify) invoke(onStateEntered_, controller_->states()[state].name);
}

// Triggers are cleared before entering, so one that the state-entered callback sets again survives
// for the next transition.
void Animator::take(const AnimTransition& t) {
  for (const auto& c : t.conditions)
    if (c.mode == AnimConditionMode::Trigger) values_[c.parameter].b = false;
  enter(t.to, 0, true);
}

// All conditions must hold. An empty list holds at once, which is how transitions with only an
// exit time work.
bool Animator::conditionsHold(const AnimTransition& t) const {
  const auto& params = controller_->parameters();
  for (const auto& c : t.conditions) {
    const Value& v = values_[c.parameter];
    const AnimParamKind kind = params[c.parameter].kind;
    bool ok = false;
    switch (c.mode) {
      case AnimConditionMode::Trigger: ok = v.b; break;
      case AnimConditionMode::Equals: ok = kind == AnimParamKind::Bool ? v.b == c.boolValue : v.i == c.intValue; break;
      case AnimConditionMode::NotEquals: ok = kind == AnimParamKind::Bool ? v.b != c.boolValue : v.i != c.intValue; break;
      case AnimConditionMode::Greater: ok = kind == AnimParamKind::Float ? v.f > c.floatValue : v.i > c.intValue; break;
      case AnimConditionMode::Less: ok = kind == AnimParamKind::Float ? v.f < c.floatValue : v.i < c.intValue; break;
    }
    if (!ok) return false;
  }
  return true;
}

double Animator::firePoint(const AnimTransition& t, double limit) const {
  if (!conditionsHold(t)) return -1;
  if (!t.hasExitTime) return norm_;
  const AnimState& s = controller_->states()[state_];
  const double e = t.exitTime;
  double p;
  if (!s.loop || e >= 1) {
    // For a looping state, exit times of 1 or more count total passes: 2.5 fires halfway through
    // the third.
    p = std::max(norm_, e);  // once reached, it stays eligible
  } else {
    // Looping with an exit time inside the loop: eligible each time playback passes it.
    p = std::floor(norm_) + e;
    // With an exit time of 0.25 and playback at 2.6, this pass's point 2.25 is gone, so 3.25 is
    // used. Standing exactly on 2.25 counts only if the state was just entered there.
    if (p < norm_ || (p == norm_ && !fresh_)) p += 1;
  }
  return p <= limit ? p : -1;
}

// Negative and NaN products give 0, so playback can stop but not run backwards. The animator's own
// speed is applied in update().
double Animator::stateRate() const {
  const AnimState& s = controller_->states()[state_];
  double rate = s.speed;
  if (s.speedParameter >= 0) rate *= values_[s.speedParameter].f;
  return rate > 0 ? rate : 0;
}

bool Animator::fireEvents(double from, double to) {
  const bool inclusive = fresh_;
  // Cleared before any callback, because a callback that enters a state sets it again for that
  // state.
  fresh_ = false;
  const AnimState& s = controller_->states()[state_];
  if (s.events.empty() || to < from) return true;
  const unsigned serial = serial_;
  // The range excludes its start and includes its end, so steps 0 to 0.5 and 0.5 to 1 fire an
  // event at 0.5 once. Right after entry the start counts too.
  auto passes = [&](double x) { return (x > from || (inclusive && x >= from)) && x <= to; };
  if (!s.loop) {
    for (const auto& e : s.events) {
      if (!passes(e.normalizedTime) || e.normalizedTime > 1.0) continue;
      invoke(onEvent_, e.name);
      // A state switch makes the remaining events stale, so stop here.
      if (serial_ != serial) return false;
    }
    return true;
  }
  auto k0 = static_cast<int64_t>(std::floor(from));
  const auto k1 = static_cast<int64_t>(std::floor(to));
  if (k1 - k0 > 10000) k0 = k1 - 10000;  // a runaway step still finishes
  // Walking pass by pass keeps time order: from 0.9 to 2.1 with events at 0 and 0.5 gives 1.0,
  // 1.5, 2.0.
  for (int64_t k = k0; k <= k1; ++k) {
    for (const auto& e : s.events) {
      if (!passes(static_cast<double>(k) + e.normalizedTime)) continue;
      invoke(onEvent_, e.name);
      if (serial_ != serial) return false;
    }
  }
  return true;
}

void Animator::update(float dt) {
  if (!controller_ || state_ < 0) return;
  if (updating_) {
    if (warned_.insert("update\n").second) log::warn("Animator '{}': update called from its own callback; ignored", name());
    return;
  }
  updating_ = true;
  const auto keep = controller_;  // a callback may swap the controller; the one in use stays alive
  double remaining = dt > 0 && std::isfinite(dt) ? static_cast<double>(dt) * speed_ : 0.0;
  bool instantUsed = false;
  // Bounds the transitions in one step. Zero-duration states that lead to each other by exit time
  // use up no time, so nothing else would end that cycle.
  for (int guard = 0; guard < 64; ++guard) {
    const AnimState& s = keep->states()[state_];
    const double rate = stateRate();
    // At 0.5 with 0.2 s left, rate 1 and duration 0.4 s, the limit is 1.0. A state without
    // duration goes straight to its end.
    const double limit = s.duration > 0 ? norm_ + remaining * rate / s.duration : std::max(norm_, 1.0);

    const AnimTransition* best = nullptr;
    double bestP = std::numeric_limits<double>::infinity();
    auto consider = [&](const AnimTransition& t, bool anyState) {
      if (anyState && !t.canTransitionToSelf && t.to == state_) return;
      double p = firePoint(t, limit);
      if (p < 0 || (p <= norm_ && instantUsed)) return;
      // Strictly less, so on a tie the transition considered first wins.
      if (p < bestP) {
        bestP = p;
        best = &t;
      }
    };
    for (const auto& t : keep->anyStateTransitions()) consider(t, true);
    for (const auto& t : s.transitions) consider(t, false);

    if (!best) {
      const double from = norm_;
      norm_ = limit;
      fireEvents(from, limit);
      break;
    }
    const double from = norm_;
    const unsigned serial = serial_;
    // Time moves before the events fire, so callbacks read the new position.
    norm_ = bestP;
    if (!fireEvents(from, bestP)) break;
    // Converts the played part back to seconds: half of a 0.5 s state at rate 2 costs 0.125 s.
    if (s.duration > 0 && rate > 0) remaining = std::max(0.0, remaining - (bestP - from) * s.duration / rate);
    if (bestP <= from) instantUsed = true;
    take(*best);
    // take() adds exactly one entry, so any other count means a callback entered a state or
    // changed the controller.
    if (serial_ != serial + 1) break;  // the state-entered callback switched state itself
  }
  updating_ = false;
}

// ------------------------------------------------------------------------------------------- queries

const std::string& Animator::currentState() const {
  return state_ >= 0 ? controller_->states()[state_].name : kNoState;
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const AnimState& s = controller_->states()[state_];
  // norm_ keeps growing past 1 in a one-shot state, so it is capped here.
  if (!s.loop) return static_cast<float>(std::min(norm_, 1.0));
  return static_cast<float>(norm_ - std::floor(norm_));
}

int Animator::loopCount() const {
  if (state_ < 0 || !controller_->states()[state_].loop) return 0;
  return static_cast<int>(std::floor(norm_));
}

int Animator::currentFrameIndex() const {
  if (state_ < 0) return -1;
  const AnimState& s = controller_->states()[state_];
  if (s.frames.empty()) return -1;
  const int n = static_cast<int>(s.frames.size());
  int i = static_cast<int>(std::floor(normalizedTime() * n));
  // Four frames at 0.6 give index 2; a finished one-shot state gives 4, which the clamp turns into
  // 3, the last frame.
  return std::clamp(i, 0, n - 1);
}

// The pointer refers into the controller's frame list, so it must not outlive that controller.
const AnimFrame* Animator::currentFrame() const {
  int i = currentFrameIndex();
  return i >= 0 ? &controller_->states()[state_].frames[i] : nullptr;
}

}  // namespace dl
