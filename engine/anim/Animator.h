#pragma once
// The runtime of an animation controller: parameter values, the current state and its time, transitions
// and events. Driven by update(dt) from whoever owns it; nothing here renders.
//
// update(): transitions are evaluated any-state first, then the current state's, each list in order. A
// transition fires when its conditions hold and, if it has an exit time, when playback reaches that time;
// the earliest one wins and the time left in the step carries into the new state. Triggers stay set until a
// transition that tests them fires (or resetTrigger). At most one transition without a time cost fires per
// update, so two states whose conditions both hold do not spin. Events fire when playback passes their time,
// once per pass (every loop), in time order even when one step crosses several.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace dl {

class Animator {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller, std::string name = {});

  // Resets the parameters to their defaults and enters the default state (no state-entered callback).
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  void setName(std::string name) { name_ = std::move(name); }  // used in warnings
  const std::string& name() const;

  // Unknown names, or a parameter of another type, are warned about once per name and otherwise ignored
  // (getters then answer false / 0).
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  void setBool(std::string_view name, bool value);
  void setFloat(std::string_view name, float value);
  void setInteger(std::string_view name, int value);
  bool getTrigger(std::string_view name) const;
  bool getBool(std::string_view name) const;
  float getFloat(std::string_view name) const;
  int getInteger(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // Enters a state now at the given normalized time; false (and a warning once) for unknown states.
  bool play(std::string_view state, float normalizedTime = 0);

  void update(float dt);
  // Picks the scaled or the unscaled step by setUnscaledTime.
  void update(float scaledDt, float unscaledDt) { update(unscaled_ ? unscaledDt : scaledDt); }

  const std::string& currentState() const;  // empty without a controller
  int currentStateIndex() const { return state_; }
  bool isInState(std::string_view state) const { return state_ >= 0 && currentState() == state; }
  float normalizedTime() const;       // 0..1 within the current loop (held at 1 at the end of a one-shot state)
  double totalNormalizedTime() const { return norm_; }  // loops included: 2.25 = a quarter into the third loop
  int loopCount() const;
  const AnimFrame* currentFrame() const;  // nullptr for states without frames
  int currentFrameIndex() const;          // position in the state's frame list, or -1

  void onEvent(std::function<void(const std::string&)> callback) { onEvent_ = std::move(callback); }
  void onStateEntered(std::function<void(const std::string&)> callback) { onStateEntered_ = std::move(callback); }
  void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
  float speed() const { return speed_; }
  void setUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
  bool unscaledTime() const { return unscaled_; }

 private:
  struct Value {
    bool b = false;
    float f = 0;
    int i = 0;
  };
  int param(std::string_view name, AnimParamKind kind) const;
  bool conditionsHold(const AnimTransition& t) const;
  // The earliest normalized time in [norm_, limit] at which `t` may fire, or a negative number.
  double firePoint(const AnimTransition& t, double limit) const;
  double stateRate() const;
  void enter(int state, double norm, bool notify);
  void take(const AnimTransition& t);
  bool fireEvents(double from, double to);  // false when a callback switched the state

  std::shared_ptr<const AnimatorController> controller_;
  std::string name_;
  std::vector<Value> values_;
  int state_ = -1;
  double norm_ = 0;
  bool fresh_ = true;     // nothing played since entering: events at the very start still fire
  unsigned serial_ = 0;   // bumped on every state entry
  bool updating_ = false;
  float speed_ = 1;
  bool unscaled_ = false;
  std::function<void(const std::string&)> onEvent_;
  std::function<void(const std::string&)> onStateEntered_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace dl
