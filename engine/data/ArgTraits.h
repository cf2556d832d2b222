/*
 * Converts between BoundArg, a variant of argument kinds, and the C++ types of call parameters. An
 * event's own value goes in through toBoundArg(); on the way out, ArgTraits<P>::from() tries the
 * alternatives that suit P, and the typed specialisations also look inside a std::any. It returns
 * false on a mismatch, while kind and typeName() describe the parameter.
 */
#pragma once
// How a bound call's argument reaches a C++ parameter. A passed-through event argument or a fixed
// argument from scene data is converted here; a mismatch is logged by the caller and the call skipped.
#include <any>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundArg.h"

namespace dl {

namespace detail {
// The boxed type must be exactly T: a std::any holding an int does not give a float.
template <typename T> bool fromAny(const BoundArg& a, T& out) {
  if (auto* any = std::get_if<std::any>(&a)) {
    if (auto* v = std::any_cast<T>(any)) { out = *v; return true; }
  }
  return false;
}
}  // namespace detail

template <> struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static std::string typeName() { return "bool"; }
  static bool from(const BoundArg& a, bool& out) {
    if (auto* v = std::get_if<bool>(&a)) { out = *v; return true; }
    // A nonzero int counts as true, so -1 gives true; a float is refused.
    if (auto* v = std::get_if<int>(&a)) { out = *v != 0; return true; }
    return detail::fromAny(a, out);
  }
};
template <> struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static std::string typeName() { return "int"; }
  static bool from(const BoundArg& a, int& out) {
    if (auto* v = std::get_if<int>(&a)) { out = *v; return true; }
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* v = std::get_if<float>(&a)) { out = static_cast<int>(*v); return true; }
    if (auto* v = std::get_if<bool>(&a)) { out = *v ? 1 : 0; return true; }
    return detail::fromAny(a, out);
  }
};
template <> struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static std::string typeName() { return "float"; }
  static bool from(const BoundArg& a, float& out) {
    if (auto* v = std::get_if<float>(&a)) { out = *v; return true; }
    // Ints beyond 2^24 may round: 16777217 becomes 16777216.
    if (auto* v = std::get_if<int>(&a)) { out = static_cast<float>(*v); return true; }
    return detail::fromAny(a, out);
  }
};
template <> struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string typeName() { return "string"; }
  static bool from(const BoundArg& a, std::string& out) {
    // Numbers are not formatted into text; they fail here.
    if (auto* v = std::get_if<std::string>(&a)) { out = *v; return true; }
    return detail::fromAny(a, out);
  }
};
template <> struct ArgTraits<Vec3> {
  static constexpr ArgKind kind = ArgKind::Vec3;
  static std::string typeName() { return "Vec3"; }
  static bool from(const BoundArg& a, Vec3& out) {
    if (auto* v = std::get_if<Vec3>(&a)) { out = *v; return true; }
    return detail::fromAny(a, out);
  }
};
template <> struct ArgTraits<std::any> {
  static constexpr ArgKind kind = ArgKind::Object;
  static std::string typeName() { return "object"; }
  // Any argument can travel as an untyped object.
  static bool from(const BoundArg& a, std::any& out) {
    std::visit([&](auto&& v) {
      using V = std::decay_t<decltype(v)>;
      // Handles are unwrapped to the pointer they yield. A null one leaves the object empty, as a
      // missing argument does, so a receiver should test has_value() and not look for a null
      // pointer.
      if constexpr (std::is_same_v<V, std::monostate>) out.reset();
      else if constexpr (std::is_same_v<V, std::any>) out = v;
      else if constexpr (std::is_same_v<V, Handle<Entity>>) { if (v.get()) out = v.get(); else out.reset(); }
      else if constexpr (std::is_same_v<V, Handle<Component>>) { if (v.get()) out = v.get(); else out.reset(); }
      else out = v;
    }, a);
    return true;
  }
};
template <> struct ArgTraits<Entity*> {
  static constexpr ArgKind kind = ArgKind::Entity;
  static std::string typeName() { return "Entity"; }
  static bool from(const BoundArg& a, Entity*& out) {
    if (auto* h = std::get_if<Handle<Entity>>(&a)) { out = h->get(); return true; }
    // A component stands for the entity it sits on. A handle that yields null still succeeds with
    // a null entity, so the callee must accept nullptr.
    if (auto* h = std::get_if<Handle<Component>>(&a)) { out = h->get() ? h->get()->entityPtr() : nullptr; return true; }
    if (std::holds_alternative<std::monostate>(a)) { out = nullptr; return true; }
    return detail::fromAny(a, out);
  }
};
template <typename E> requires std::is_enum_v<E> struct ArgTraits<E> {
  static constexpr ArgKind kind = ArgKind::Int;
  static std::string typeName() { return "enum"; }
  static bool from(const BoundArg& a, E& out) {
    int v = 0;
    if (auto* e = std::get_if<std::any>(&a)) {
      // Tried before the int path, which would refuse a boxed enum because it accepts only a boxed
      // int.
      if (auto* p = std::any_cast<E>(e)) { out = *p; return true; }
    }
    if (!ArgTraits<int>::from(a, v)) return false;
    // No range check: 7 is cast even if the enum has no such enumerator.
    out = static_cast<E>(v);
    return true;
  }
};
// Asset subclasses: T* with T derived from Asset; component subclasses: T* with T derived from Component.
template <typename T> struct ArgTraits<T*> {
  // T must be a complete type where this is instantiated, because std::is_base_of needs it.
  static_assert(std::is_base_of_v<Asset, T> || std::is_base_of_v<Component, T>, "unsupported parameter type");
  static constexpr ArgKind kind = std::is_base_of_v<Asset, T> ? ArgKind::Asset : ArgKind::Component;
  // The implementation's own spelling, mangled under GCC, so fit for messages and not for
  // matching.
  static std::string typeName() { return typeid(T).name(); }
  static bool from(const BoundArg& a, T*& out) {
    if (std::holds_alternative<std::monostate>(a)) { out = nullptr; return true; }
    if constexpr (std::is_base_of_v<Asset, T>) {
      // A null asset passes as null, while an asset of another class makes the cast null and
      // fails.
      if (auto* p = std::get_if<Asset*>(&a)) { out = dynamic_cast<T*>(*p); return out != nullptr || *p == nullptr; }
    } else {
      // Unlike a null asset, a handle that yields null fails here; an empty argument does give
      // null.
      if (auto* h = std::get_if<Handle<Component>>(&a)) { out = dynamic_cast<T*>(h->get()); return out != nullptr; }
      // An entity offers its component of type T and fails when it has none.
      if (auto* h = std::get_if<Handle<Entity>>(&a)) { out = h->get() ? h->get()->template getComponent<T>() : nullptr; return out != nullptr; }
    }
    if (auto* any = std::get_if<std::any>(&a)) {
      if (auto* v = std::any_cast<T*>(any)) { out = *v; return true; }
    }
    return false;
  }
};

// Turns an event's own argument into a bound argument.
inline BoundArg toBoundArg(bool v) { return v; }
inline BoundArg toBoundArg(int v) { return v; }
inline BoundArg toBoundArg(float v) { return v; }
inline BoundArg toBoundArg(const std::string& v) { return v; }
inline BoundArg toBoundArg(Vec3 v) { return v; }
inline BoundArg toBoundArg(const std::any& v) { return v; }
inline BoundArg toBoundArg(Entity* e) { return Handle<Entity>(e); }
// Upcasts to the base that the variant stores; from() casts back down with dynamic_cast. Other
// pointers are boxed under their exact type.
template <typename T> BoundArg toBoundArg(T* p) {
  if constexpr (std::is_base_of_v<Asset, T>) return static_cast<Asset*>(p);
  else if constexpr (std::is_base_of_v<Component, T>) return Handle<Component>(p);
  else return std::any(p);
}
// Takes what no overload above matches exactly: a double is boxed as a double, which
// ArgTraits<float> then refuses. Enums travel as int and are cast back by their own traits.
template <typename T> BoundArg toBoundArg(const T& v) {
  if constexpr (std::is_enum_v<T>) return static_cast<int>(v);
  else return std::any(v);
}

}  // namespace dl
