#pragma once
// Animation controller data: parameters, states (frame sequences or plain durations, with named events)
// and the transitions between them. Loaded from JSON, shared read-only by every Animator that plays it.
//
// Document shape (every field but "states" and the names is optional):
// {
//   "name": "Creature",
//   "parameters": [ {"name": "Hit", "type": "trigger"},
//                   {"name": "IsUnlocked", "type": "bool", "default": false},
//                   {"name": "RatioPlanningSpeed", "type": "float", "default": 1},
//                   {"name": "Stage", "type": "int", "default": 0} ],
//   "defaultState": "Idle",                        // else the first state
//   "states": [
//     { "name": "Idle", "frames": ["idle_0", "idle_1"], "fps": 8, "loop": true,   // or frame indices [0, 1]
//       "speed": 1, "speedParameter": "RatioPlanningSpeed",                         // a float parameter
//       "events": [ {"name": "STEP", "normalizedTime": 0.5}, {"name": "TICK", "time": 0.1} ],
//       "transitions": [ {"to": "Hit", "conditions": [ {"parameter": "Hit", "mode": "trigger"} ]},
//                        {"to": "Run", "exitTime": 0.9,
//                         "conditions": [ {"parameter": "RatioPlanningSpeed", "mode": "greater", "value": 0.5} ]} ] },
//     { "name": "Fade", "duration": 1.0,                                            // a state without frames
//       "events": [ {"name": "FADEHALFWAY", "normalizedTime": 0.5}, {"name": "FADEDONE", "normalizedTime": 1} ] }
//   ],
//   "anyState": [ {"to": "Dead", "conditions": [ {"parameter": "IsUnlocked", "mode": "equals", "value": false} ],
//                  "canTransitionToSelf": false} ]
// }
// Condition modes: "trigger" (trigger parameters), "equals" / "notEquals" (bool, int), "greater" / "less"
// (float, int). A transition needs conditions, an "exitTime" (normalized, may exceed 1), or both.
// Unknown fields, names and references are errors; each error names its path inside the document.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

enum class AnimParamKind : uint8_t { Trigger, Bool, Float, Int };
std::string_view animParamKindName(AnimParamKind kind);

struct AnimParameter {
  std::string name;
  AnimParamKind kind = AnimParamKind::Trigger;
  bool defaultBool = false;
  float defaultFloat = 0;
  int defaultInt = 0;
};

enum class AnimConditionMode : uint8_t { Trigger, Equals, NotEquals, Greater, Less };

struct AnimCondition {
  int parameter = -1;  // index into parameters()
  AnimConditionMode mode = AnimConditionMode::Trigger;
  bool boolValue = false;
  float floatValue = 0;
  int intValue = 0;
};

struct AnimTransition {
  int to = -1;  // state index
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;  // normalized
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimFrame {
  std::string name;  // empty when the document gives an index
  int index = -1;    // -1 when the document gives a name
};

struct AnimEvent {
  std::string name;
  float normalizedTime = 0;
};

struct AnimState {
  std::string name;
  std::vector<AnimFrame> frames;
  float fps = 0;
  float duration = 0;  // seconds; frames / fps for frame sequences
  bool loop = false;
  float speed = 1;
  int speedParameter = -1;        // float parameter multiplying the speed, or -1
  std::vector<AnimEvent> events;  // sorted by time
  std::vector<AnimTransition> transitions;
};

class AnimatorController {
 public:
  // nullptr when the document has errors; each is logged (prefixed by `source`) and appended to `errors`.
  static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& doc, std::string_view source = {},
                                                            std::vector<std::string>* errors = nullptr);
  static std::shared_ptr<const AnimatorController> fromText(std::string_view text, std::string_view source = {},
                                                            std::vector<std::string>* errors = nullptr);

  const std::string& name() const { return name_; }
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimTransition>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }
  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;

 private:
  friend class AnimatorControllerParser;
  std::string name_;
  std::vector<AnimParameter> parameters_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> anyState_;
  int defaultState_ = 0;
};

}  // namespace dl
