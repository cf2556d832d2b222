/*
 * Answers lookups on the type descriptions that registration adds during static initialisation,
 * and checks numeric data against declared ranges. The name map owns each description and the type
 * map points into it, so both lookups reach the same record. Inheritance is stored as a base name
 * and followed by a fresh lookup at each step, so a base may register after its derived class;
 * walks up the bases are complete only once both are in.
 */
#include "engine/data/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/BoundEvent.h"

namespace dl {

TypeRegistry& TypeRegistry::instance() {
  // Built on first use, so static initialisers in other source files can register in whatever
  // order they run.
  static TypeRegistry r;
  return r;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
  // Matches the exact class only: an object of an unregistered subclass is not found under its
  // base.
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

const std::string& TypeRegistry::nameOf(const Object& o) const {
  static const std::string unknown = "Object";
  const TypeInfo* t = typeOf(o);
  return t ? t->name : unknown;
}

json FieldInfo::write(const Object& o) const {
  json v;
  writeTo(o, v);
  return v;
}

const FieldInfo* TypeRegistry::findField(const TypeInfo& t, const std::string& field) const {
  // Starts at the most derived class, so a redeclared name hides the base's. An unregistered base
  // ends the walk.
  for (const TypeInfo* cur = &t; cur; cur = cur->baseName.empty() ? nullptr : find(cur->baseName))
    for (auto& f : cur->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeRegistry::findMethod(const TypeInfo& t, const std::string& method) const {
  for (const TypeInfo* cur = &t; cur; cur = cur->baseName.empty() ? nullptr : find(cur->baseName))
    for (auto& m : cur->methods)
      if (m.name == method) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeRegistry::allFields(const TypeInfo& t) const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* cur = &t; cur; cur = cur->baseName.empty() ? nullptr : find(cur->baseName)) chain.push_back(cur);
  std::vector<const FieldInfo*> out;
  // Reversed so that base fields come first. A name declared in both base and derived class
  // appears twice.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

bool TypeRegistry::isA(const TypeInfo& t, const std::string& baseName) const {
  for (const TypeInfo* cur = &t; cur; cur = cur->baseName.empty() ? nullptr : find(cur->baseName))
    if (cur->name == baseName) return true;
  return false;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  // Hash map order is unspecified; callers that need a stable listing must sort.
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

bool checkFieldRange(const FieldInfo& f, const json& j, LoadContext& ctx, const std::string& path) {
  if (!f.range) return true;
  auto inside = [&](const json& v, const std::string& p) {
    if (!v.is_number()) return true;  // the field's own reader reports the wrong kind
    double d = v.get<double>();
    if (d >= f.range->min && d <= f.range->max) return true;
    ctx.error(p, fmt::format("out of its range {} to {}: {}; the default is kept", f.range->min, f.range->max,
                             detail::describe(v)));
    return false;
  };
  if (!j.is_array()) return inside(j, path);
  bool ok = true;
  // Calls inside() before testing ok, so one bad element does not hide the next: with range 0 to
  // 10, [5, 20, -1] reports elements 1 and 2 and returns false.
  for (size_t i = 0; i < j.size(); ++i) ok = inside(j[i], path + "/" + std::to_string(i)) && ok;
  return ok;
}

void logDuplicateType(const std::string& name) {
  log::error("Type '{}' is registered twice; the second registration is refused", name);
}

void logBadArgument(const std::string& method, const std::string& expected) {
  log::error("Bound call {}: the argument is not a {}; the call is skipped", method, expected);
}

// The entity itself is a bindable target: buttons and channels switch panels on and off.
namespace {
const bool g_entityRegistered = [] {
  auto& r = TypeRegistry::instance();
  // Passing true for abstract leaves `create` empty, so entities cannot be made through the
  // registry. The kind is set by hand because add() recognises only components and assets.
  TypeInfo& t = r.add<Entity>("Entity", "", true);
  t.kind = TypeInfo::Kind::Entity;
  // Through the builder, so fixed arguments in data are read like any other operation's.
  TypeBuilder<Entity> b(t);
  b.method("SetActive", &Entity::setActive);
  b.method("Destroy", &Entity::destroy);
  return true;
}();
}  // namespace

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Vec3: return "vector";
    case ArgKind::Asset: return "asset";
    case ArgKind::Entity: return "entity";
    case ArgKind::Component: return "component";
    case ArgKind::Object: return "object";
  }
  // Reached only by a value outside the listed kinds.
  return "?";
}

}  // namespace dl
