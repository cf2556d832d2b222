#pragma once
// The type registry: every component and data-asset class registers, next to its definition, its
// fields (name, member, default = the member's initial value) and its bindable operations (zero or
// one argument). JSON loading and bound calls go only through here.
//
//   DL_REGISTER_TYPE(FloatVariable, Asset) {
//     t.field("value", &FloatVariable::value);
//     t.method("SetValue", &FloatVariable::SetValue);
//   }
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/data/ArgTraits.h"
#include "engine/data/Asset.h"
#include "engine/data/BoundArg.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"

namespace dl {

// The documented range of a numeric field (counts and sizes that spawn, allocate or loop): a value
// outside it is a load error and the field keeps its default. Set with `.range(min, max)` after
// `field(...)`; lists of numbers are checked element by element.
struct FieldRange {
  double min = 0;
  double max = 0;
};

struct FieldInfo {
  std::string name;
  std::optional<FieldRange> range;
  std::function<void(Object&, const json&, LoadContext&, const std::string& jsonPath)> read;
  std::function<void(const Object&, json& out)> writeTo;
  // The field's value as JSON (for callers that include <nlohmann/json.hpp>).
  json write(const Object& o) const;
};

struct MethodInfo {
  std::string name;
  ArgKind kind = ArgKind::None;
  std::string paramType;  // for asset/component parameters: the C++ class, for messages
  std::function<void(Object&, const BoundArg&)> invoke;
  // Reads a fixed argument of a value kind (bool, int, float, text, vector, enum) from scene data.
  std::function<void(const json&, LoadContext&, const std::string&, BoundArg&)> parseFixed;
  // Asset and component parameters: whether an object fits the parameter's class, and the first
  // component of that class on an entity (for "path" arguments without ":Type").
  std::function<bool(const Object*)> accepts;
  std::function<Component*(const Entity&)> componentOn;
};

struct TypeInfo {
  enum class Kind { Component, Asset, Entity, Other };
  std::string name;
  std::string baseName;
  Kind kind = Kind::Other;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Object>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  template <typename C> TypeInfo& add(const std::string& name, const std::string& baseName, bool abstract);

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index t) const;
  const TypeInfo* typeOf(const Object& o) const { return find(std::type_index(typeid(o))); }
  const std::string& nameOf(const Object& o) const;
  // Walk up the bases: fields and methods are inherited.
  const FieldInfo* findField(const TypeInfo& t, const std::string& field) const;
  const MethodInfo* findMethod(const TypeInfo& t, const std::string& method) const;
  std::vector<const FieldInfo*> allFields(const TypeInfo& t) const;
  bool isA(const TypeInfo& t, const std::string& baseName) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---------------------------------------------------------------- builder

void logBadArgument(const std::string& method, const std::string& expected);
// Whether a value for `f` in scene or asset data lies inside the field's range (an error when not);
// true for fields without one. Loaders call it before `read`.
bool checkFieldRange(const FieldInfo& f, const json& j, LoadContext& ctx, const std::string& path);

template <typename C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A member of C (or, with M given explicitly, of a base: field<bool>("x", &Base::x)).
  template <typename M> TypeBuilder& field(const std::string& name, M C::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Object& o, const json& j, LoadContext& ctx, const std::string& path) {
      FieldCodec<M>::read(static_cast<C&>(o).*member, j, ctx, path);
    };
    f.writeTo = [member](const Object& o, json& out) { FieldCodec<M>::write(static_cast<const C&>(o).*member, out); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A member declared in a base class of C, without naming its type.
  template <typename M, typename B>
    requires(!std::is_same_v<B, C> && std::is_base_of_v<B, C>)
  TypeBuilder& field(const std::string& name, M B::*member) {
    return field<M>(name, static_cast<M C::*>(member));
  }

  // Operations with no argument or one: of C, of a base of C, const or not.
  template <typename R> TypeBuilder& method(const std::string& name, R (C::*fn)()) {
    return method0(name, [fn](C& c) { (c.*fn)(); });
  }
  template <typename R, typename A> TypeBuilder& method(const std::string& name, R (C::*fn)(A)) {
    return method1<std::remove_cvref_t<A>>(name, [fn](C& c, std::remove_cvref_t<A>& v) { (c.*fn)(v); });
  }
  template <typename R, typename B>
    requires(!std::is_same_v<B, C> && std::is_base_of_v<B, C>)
  TypeBuilder& method(const std::string& name, R (B::*fn)()) {
    return method0(name, [fn](C& c) { (c.*fn)(); });
  }
  template <typename R, typename A, typename B>
    requires(!std::is_same_v<B, C> && std::is_base_of_v<B, C>)
  TypeBuilder& method(const std::string& name, R (B::*fn)(A)) {
    return method1<std::remove_cvref_t<A>>(name, [fn](C& c, std::remove_cvref_t<A>& v) { (c.*fn)(v); });
  }
  template <typename R, typename B>
    requires std::is_base_of_v<B, C>
  TypeBuilder& method(const std::string& name, R (B::*fn)() const) {
    return method0(name, [fn](C& c) { (c.*fn)(); });
  }
  template <typename R, typename A, typename B>
    requires std::is_base_of_v<B, C>
  TypeBuilder& method(const std::string& name, R (B::*fn)(A) const) {
    return method1<std::remove_cvref_t<A>>(name, [fn](C& c, std::remove_cvref_t<A>& v) { (c.*fn)(v); });
  }
  // The allowed values of the field declared last (see FieldRange).
  TypeBuilder& range(double min, double max) {
    if (!info_.fields.empty()) info_.fields.back().range = FieldRange{min, max};
    return *this;
  }
  // Lambdas for operations that do not map onto one member function.
  TypeBuilder& call(const std::string& name, std::function<void(C&)> fn) {
    MethodInfo m;
    m.name = name;
    m.invoke = [fn](Object& o, const BoundArg&) { fn(static_cast<C&>(o)); };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  TypeInfo& info() { return info_; }

 private:
  TypeBuilder& method0(const std::string& name, std::function<void(C&)> call) {
    MethodInfo m;
    m.name = name;
    m.kind = ArgKind::None;
    m.invoke = [call](Object& o, const BoundArg&) { call(static_cast<C&>(o)); };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <typename P> TypeBuilder& method1(const std::string& name, std::function<void(C&, P&)> call) {
    MethodInfo m;
    m.name = name;
    m.kind = ArgTraits<P>::kind;
    m.paramType = ArgTraits<P>::typeName();
    if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P> || std::is_same_v<P, std::string> || std::is_same_v<P, Vec3>) {
      m.parseFixed = [](const json& j, LoadContext& ctx, const std::string& path, BoundArg& out) {
        P v{};
        FieldCodec<P>::read(v, j, ctx, path);
        if constexpr (std::is_enum_v<P>) out = static_cast<int>(v);
        else out = v;
      };
    }
    if constexpr (std::is_pointer_v<P>) {
      using T = std::remove_pointer_t<P>;
      if constexpr (std::is_base_of_v<Asset, T> || std::is_base_of_v<Component, T>) {
        m.accepts = [](const Object* o) { return o && dynamic_cast<const T*>(o) != nullptr; };
      }
      if constexpr (std::is_base_of_v<Component, T>) {
        m.componentOn = [](const Entity& e) -> Component* { return e.getComponent<T>(); };
      }
    }
    m.invoke = [call, name](Object& o, const BoundArg& arg) {
      P value{};
      if (!ArgTraits<P>::from(arg, value)) {
        logBadArgument(name, ArgTraits<P>::typeName());
        return;
      }
      call(static_cast<C&>(o), value);
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  TypeInfo& info_;
};

void logDuplicateType(const std::string& name);

template <typename C>
TypeInfo& TypeRegistry::add(const std::string& name, const std::string& baseName, bool abstract) {
  // One registration per name: a second class under the same name would leave the first one's
  // lookups dangling. It is refused (logged); its description goes into a throw-away record.
  if (auto it = byName_.find(name); it != byName_.end()) {
    logDuplicateType(name);
    static std::vector<std::unique_ptr<TypeInfo>> refused;
    refused.push_back(std::make_unique<TypeInfo>());
    return *refused.back();
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = std::type_index(typeid(C));
  if constexpr (std::is_base_of_v<Component, C>) info->kind = TypeInfo::Kind::Component;
  else if constexpr (std::is_base_of_v<Asset, C>) info->kind = TypeInfo::Kind::Asset;
  // "dl::Asset" and "Asset" name the same base.
  auto colon = baseName.rfind(':');
  info->baseName = colon == std::string::npos ? baseName : baseName.substr(colon + 1);
  if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
    if (!abstract) info->create = [] { return std::static_pointer_cast<Object>(std::make_shared<C>()); };
  }
  TypeInfo& ref = *info;
  byType_[ref.type] = &ref;
  byName_[name] = std::move(info);
  return ref;
}

// Registration runs during static initialisation, next to each class.
#define DL_DETAIL_CAT2(a, b) a##b
#define DL_DETAIL_CAT(a, b) DL_DETAIL_CAT2(a, b)
#define DL_REGISTER_TYPE_IMPL(Class, Base, Abstract)                                                   \
  static void DL_DETAIL_CAT(dlDescribe_, Class)(::dl::TypeBuilder<Class> & t);                        \
  static const bool DL_DETAIL_CAT(dlRegistered_, Class) = [] {                                        \
    ::dl::TypeBuilder<Class> b(::dl::TypeRegistry::instance().add<Class>(#Class, #Base, Abstract));    \
    DL_DETAIL_CAT(dlDescribe_, Class)(b);                                                             \
    return true;                                                                                     \
  }();                                                                                               \
  static void DL_DETAIL_CAT(dlDescribe_, Class)([[maybe_unused]] ::dl::TypeBuilder<Class> & t)
#define DL_REGISTER_TYPE(Class, Base) DL_REGISTER_TYPE_IMPL(Class, Base, false)
// For base classes that scene data never creates directly.
#define DL_REGISTER_ABSTRACT(Class, Base) DL_REGISTER_TYPE_IMPL(Class, Base, true)

}  // namespace dl
