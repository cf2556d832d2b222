#pragma once
// Bound callback lists: design-time calls stored in scene or asset data. Each entry names a target
// (an asset "@Name", an entity path, or a component "path:Type"), an operation registered for the
// target's type, and either a fixed argument or the event's own argument ("dynamic": true).
//
//   "OnTimerDone": [ {"target": "@RoundState", "method": "SetValue", "arg": "GameOver"},
//                    {"target": "Canvas/EndPanel", "method": "SetActive", "arg": true},
//                    {"target": "HUD:StaminaBar", "method": "SetValue", "dynamic": true} ]
// Calls run on a snapshot of the list; targets that are gone are passed over.
#include <variant>
#include <vector>

#include "engine/data/ArgTraits.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

struct BoundCall {
  std::variant<std::monostate, Asset*, Handle<Component>, Handle<Entity>> target;
  const MethodInfo* method = nullptr;
  bool dynamic = false;
  BoundArg fixed;
  Object* resolve() const;
};

class BoundEventBase {
 public:
  void addCall(BoundCall c) { calls_.push_back(std::move(c)); }
  void setCall(size_t i, BoundCall c) { if (i < calls_.size()) calls_[i] = std::move(c); }
  const std::vector<BoundCall>& calls() const { return calls_; }
  size_t size() const { return calls_.size(); }
  bool empty() const { return calls_.empty(); }
  void clear() { calls_.clear(); }
  // Loading: each read of the list from data starts a new generation; resolutions still pending from
  // an earlier read (a template's list replaced by an override) see a stale generation and drop out.
  unsigned beginLoad() { calls_.clear(); return ++generation_; }
  unsigned loadGeneration() const { return generation_; }

 protected:
  void invokeWith(const BoundArg& eventArg) const;
  std::vector<BoundCall> calls_;
  unsigned generation_ = 0;
};

// A list whose event carries no argument (dynamic entries get none) or one argument of type A.
template <typename... A> class BoundEvent;

template <> class BoundEvent<> : public BoundEventBase {
 public:
  void invoke() const { invokeWith(BoundArg{}); }
};

template <typename A> class BoundEvent<A> : public BoundEventBase {
 public:
  void invoke(const A& arg) const { invokeWith(toBoundArg(arg)); }
};

using UnityEventNone = BoundEvent<>;

namespace detail {
void readBoundEvent(BoundEventBase& out, const json& j, LoadContext& ctx, const std::string& path, ArgKind eventArg);
void writeBoundEvent(const BoundEventBase& e, json& out);
template <typename T> constexpr ArgKind eventKind() {
  using P = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<P, int> || std::is_enum_v<P>) return ArgKind::Int;  // enums travel as int
  else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<P, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<P, Vec3>) return ArgKind::Vec3;
  else if constexpr (std::is_same_v<P, Entity*>) return ArgKind::Entity;
  else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Asset, std::remove_pointer_t<P>>) return ArgKind::Asset;
  else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Component, std::remove_pointer_t<P>>) return ArgKind::Component;
  else return ArgKind::Object;
}
}  // namespace detail

template <typename... A> struct FieldCodec<BoundEvent<A...>> {
  static void read(BoundEvent<A...>& out, const json& j, LoadContext& ctx, const std::string& path) {
    ArgKind k = ArgKind::None;
    if constexpr (sizeof...(A) == 1) k = detail::eventKind<A...>();
    detail::readBoundEvent(out, j, ctx, path, k);
  }
  static void write(const BoundEvent<A...>& e, json& out) { detail::writeBoundEvent(e, out); }
};

}  // namespace dl
