#pragma once
// The typed bound callback lists of the game and the small payload records that travel through
// object channels. Each list is a design-time call list (see engine/data/BoundEvent.h) whose dynamic
// entries receive the event's own argument.
#include <any>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class StringVariable;

// The two states of the value-family state machine (StateMachineVariable).
enum class eSMState : int32_t { Moving = 0, Diving = 1 };

// Four floats carried by one FourFloatEvent call.
struct FourFloat {
  float a = 0, b = 0, c = 0, d = 0;
  bool operator==(const FourFloat&) const = default;
};

using BoolEvent = BoundEvent<bool>;
using FloatEvent = BoundEvent<float>;
using IntEvent = BoundEvent<int>;
using StringEvent = BoundEvent<std::string>;
using EntityEvent = BoundEvent<Entity*>;
using Vector3Event = BoundEvent<Vec3>;
using QuaternionEvent = BoundEvent<Quat>;
using ObjectEvent = BoundEvent<std::any>;
using FourFloatEvent = BoundEvent<FourFloat>;
using StringVariableEvent = BoundEvent<StringVariable*>;
using eStateEvent = BoundEvent<eSMState>;

// Sent when a unit is killed: `attackee` struck, `attacked` died. Receivers read `attacked`.
struct TwoObject {
  Handle<Entity> attackee;
  Handle<Entity> attacked;
  static std::vector<RecordField<TwoObject>> fields() {
    return {RecordField<TwoObject>::make("attackee", &TwoObject::attackee),
            RecordField<TwoObject>::make("attacked", &TwoObject::attacked)};
  }
};

// Sent when the planning or the moving phase of the player's path ends.
struct IsMasterStruct {
  bool isMaster = false;
  bool state = false;
  static std::vector<RecordField<IsMasterStruct>> fields() {
    return {RecordField<IsMasterStruct>::make("isMaster", &IsMasterStruct::isMaster),
            RecordField<IsMasterStruct>::make("state", &IsMasterStruct::state)};
  }
};

// Reads a payload of one record kind; nullptr for null or another kind (receivers then ignore the call).
template <typename T> const T* payloadAs(const std::any& obj) { return std::any_cast<T>(&obj); }

}  // namespace dl
