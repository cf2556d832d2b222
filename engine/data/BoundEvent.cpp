/*
 * Turns call lists kept as JSON into live calls, runs them, and writes them back. Reading has two
 * steps: readBoundEvent checks each entry's shape and reserves a slot at once, then a callback
 * queued through ctx.later looks up the target, operation and argument and fills that slot. The
 * list is captured by address, so it must stay in place until those callbacks have run; its
 * generation number tells them whether it was read again meanwhile. An entry that fails to resolve
 * stays as an empty call, which invokeWith passes over.
 */
#include "engine/data/BoundEvent.h"

#include <nlohmann/json.hpp>

#include "engine/data/AssetDatabase.h"

namespace dl {

Object* BoundCall::resolve() const {
  // An asset is a plain pointer handed back as it is; a handle is asked for its object on each
  // call, so the result can be null even after a successful load.
  return std::visit([](auto&& t) -> Object* {
    using T = std::decay_t<decltype(t)>;
    if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
    else if constexpr (std::is_same_v<T, Asset*>) return t;
    else return t.get();
  }, target);
}

void BoundEventBase::invokeWith(const BoundArg& eventArg) const {
  if (calls_.empty()) return;
  // A called operation may add to, clear or reload this same list, which would break iteration
  // over calls_. With the copy, calls added during the run wait for the next invoke, and calls
  // removed during it still run.
  std::vector<BoundCall> snapshot = calls_;
  for (auto& c : snapshot) {
    // Resolved just before its own call, not up front, so that a target lost through an earlier
    // call in this run is noticed.
    Object* obj = c.resolve();
    if (!obj || !c.method) continue;
    c.method->invoke(*obj, c.dynamic ? eventArg : c.fixed);
  }
}

namespace detail {

static BoundArg objectFromJson(const json& j) {
  if (j.is_null()) return BoundArg{};
  // Wrapping in std::any selects the variant's Object alternative; a bare bool would be stored as
  // the Bool kind. The integer test must precede is_number, which is also true for integers: 3
  // becomes an int, 3.5 a float.
  if (j.is_boolean()) return std::any(j.get<bool>());
  if (j.is_number_integer()) return std::any(j.get<int>());
  if (j.is_number()) return std::any(j.get<float>());
  if (j.is_string()) return std::any(j.get<std::string>());
  return BoundArg{};
}

// Whether an event argument of kind `event` can reach a parameter of kind `param` (see ArgTraits).
static bool passes(ArgKind event, ArgKind param) {
  if (param == ArgKind::None || param == ArgKind::Object || event == ArgKind::Object || event == param) return true;
  // The conversions are not symmetric: a Bool event reaches an Int parameter but not a Float one,
  // and a Float event reaches Int but not Bool.
  switch (param) {
    case ArgKind::Bool: return event == ArgKind::Int;
    case ArgKind::Int: return event == ArgKind::Float || event == ArgKind::Bool;
    case ArgKind::Float: return event == ArgKind::Int;
    case ArgKind::Entity: return event == ArgKind::Component;
    case ArgKind::Component: return event == ArgKind::Entity;
    default: return false;
  }
}

void readBoundEvent(BoundEventBase& out, const json& j, LoadContext& ctx, const std::string& path, ArgKind eventArg) {
  // Comes before the null check so that a null value also empties the list and makes callbacks
  // from an earlier read stale.
  const unsigned generation = out.beginLoad();
  if (j.is_null()) return;
  if (!j.is_array()) { ctx.error(path, "expected a list of calls, found " + describe(j)); return; }
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    std::string p = path + "/" + std::to_string(i);
    // On a const json, operator[] requires the key to exist, so each contains test has to stand
    // before the access it guards.
    if (!e.is_object() || !e.contains("target") || !e["target"].is_string() || !e.contains("method") || !e["method"].is_string()) {
      ctx.error(p, "a call needs \"target\" and \"method\" texts");
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "arg" && it.key() != "dynamic")
        ctx.error(p + "/" + it.key(), "unknown key");
    std::string target = e["target"].get<std::string>();
    std::string method = e["method"].get<std::string>();
    bool dynamic = false;
    if (e.contains("dynamic")) {
      if (e["dynamic"].is_boolean()) dynamic = e["dynamic"].get<bool>();
      else ctx.error(p + "/dynamic", "expected a boolean, found " + describe(e["dynamic"]));
    }
    const bool hasArg = e.contains("arg");
    // From here on a missing "arg" and an explicit null look the same; hasArg keeps the difference
    // for dynamic calls, which refuse even a null "arg".
    json arg = hasArg ? e["arg"] : json();
    BoundEventBase* list = &out;
    // The slot is the list's size, not i: if entry 0 is malformed and skipped, entry 1 lands in
    // slot 0 but is still reported under "/1".
    size_t slot = out.size();
    out.addCall(BoundCall{});  // keeps design order even though resolution happens later
    LoadContext c = ctx;
    ctx.later([=]() mutable {
      // If the first read got generation 1 and a second read got 2, the first read's callbacks
      // compare 2 with 1 and leave the new slots alone.
      if (list->loadGeneration() != generation) return;  // replaced by a later read of the same list
      auto& reg = TypeRegistry::instance();
      BoundCall call;
      const TypeInfo* type = nullptr;
      if (!target.empty() && target[0] == '@') {
        Asset* a = findAsset(c, target);
        if (!a) { c.error(p + "/target", "unknown asset '" + target + "'"); return; }
        call.target = a;
        type = reg.typeOf(*a);
      } else {
        // "HUD:StaminaBar" gives the path "HUD" and the type "StaminaBar"; "Canvas/EndPanel" has
        // no colon, so the type is empty and the entity itself is the target.
        auto [ep, tn] = splitComponentRef(target);
        Entity* ent = c.resolveEntity(ep);
        if (!ent) { c.error(p + "/target", "no entity at '" + ep + "'"); return; }
        if (tn.empty()) {
          call.target = Handle<Entity>(ent);
          type = reg.find("Entity");
        } else {
          Component* comp = findComponentOn(ent, tn);
          if (!comp) { c.error(p + "/target", "entity '" + ep + "' has no component " + tn); return; }
          call.target = Handle<Component>(comp);
          type = reg.typeOf(*comp);
        }
      }
      if (!type) { c.error(p + "/target", "the target's type is not registered"); return; }
      const MethodInfo* m = reg.findMethod(*type, method);
      if (!m) { c.error(p + "/method", "type " + type->name + " has no bindable operation '" + method + "'"); return; }
      call.method = m;
      call.dynamic = dynamic;
      if (dynamic) {
        if (eventArg == ArgKind::None && m->kind != ArgKind::None) {
          c.error(p + "/dynamic", "this list has no argument to pass to '" + method + "'");
          return;
        }
        if (eventArg != ArgKind::None && !passes(eventArg, m->kind)) {
          c.error(p + "/dynamic", std::string("cannot pass a ") + argKindName(eventArg) + " to '" + method +
                                      "', which takes " + argKindName(m->kind));
          return;
        }
        if (hasArg) { c.error(p + "/arg", "a dynamic call takes its argument from the event, not \"arg\""); return; }
      } else if (m->kind == ArgKind::None) {
        if (hasArg && !arg.is_null()) { c.error(p + "/arg", "'" + method + "' takes no argument"); return; }
      } else {
        // Reference kinds are looked up here, after the target, and checked against the
        // parameter's exact type through accepts when it is set; plain values go to the
        // operation's own parser in the default case.
        switch (m->kind) {
          case ArgKind::Asset:
            if (arg.is_string() && !arg.get<std::string>().empty()) {
              Asset* a = findAsset(c, arg.get<std::string>());
              if (!a) { c.error(p + "/arg", "unknown asset '" + arg.get<std::string>() + "'"); return; }
              if (m->accepts && !m->accepts(a)) {
                c.error(p + "/arg", "asset '" + arg.get<std::string>() + "' is not of the expected type");
                return;
              }
              call.fixed = a;
            } else if (arg.is_null()) {
              // The argument still holds the Asset kind, with a null pointer. A null entity or
              // component argument instead leaves call.fixed empty.
              call.fixed = static_cast<Asset*>(nullptr);
            } else {
              c.error(p + "/arg", "expected an asset reference \"@Name\", found " + describe(arg));
              return;
            }
            break;
          case ArgKind::Entity:
            if (arg.is_string()) {
              Entity* ae = c.resolveEntity(arg.get<std::string>());
              if (!ae) { c.error(p + "/arg", "no entity at '" + arg.get<std::string>() + "'"); return; }
              call.fixed = Handle<Entity>(ae);
            } else if (!arg.is_null()) {
              c.error(p + "/arg", "expected an entity path, found " + describe(arg));
              return;
            }
            break;
          case ArgKind::Component:
            if (arg.is_string()) {
              auto [ep, tn] = splitComponentRef(arg.get<std::string>());
              Entity* ae = c.resolveEntity(ep);
              Component* comp = nullptr;
              // Without a type name the operation itself picks the component on the entity that
              // suits its parameter.
              if (ae && tn.empty()) comp = m->componentOn ? m->componentOn(*ae) : nullptr;
              else if (ae) comp = findComponentOn(ae, tn);
              // A missing entity, a missing component and one of the wrong type all end as null
              // here and share one message.
              if (comp && m->accepts && !m->accepts(comp)) comp = nullptr;
              if (!comp) { c.error(p + "/arg", "no fitting component at '" + arg.get<std::string>() + "'"); return; }
              call.fixed = Handle<Component>(comp);
            } else if (!arg.is_null()) {
              c.error(p + "/arg", "expected a component reference \"path:Type\", found " + describe(arg));
              return;
            }
            break;
          case ArgKind::Object: call.fixed = objectFromJson(arg); break;
          default:
            if (!m->parseFixed) {
              c.error(p + "/arg", "'" + method + "' cannot take a fixed argument from data");
              return;
            }
            if (arg.is_null()) { c.error(p + "/arg", "'" + method + "' needs an argument"); return; }
            m->parseFixed(arg, c, p + "/arg", call.fixed);
            break;
        }
      }
      // Reached only when every lookup succeeded; the early returns above leave the reserved slot
      // empty. setCall ignores an index past the end, which covers a list emptied by clear(), as
      // that does not change the generation.
      list->setCall(slot, std::move(call));
    });
  }
}

// A fixed argument as data would write it (objects of no registered kind as "<object>").
json fixedArgJson(const BoundArg& arg) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, Vec3>) return json::array({v.x, v.y, v.z});
        else if constexpr (std::is_same_v<T, Asset*>) return v ? json("@" + v->name()) : json(nullptr);
        else if constexpr (std::is_same_v<T, Handle<Entity>>) return v.get() ? json(v.get()->path()) : json(nullptr);
        else if constexpr (std::is_same_v<T, Handle<Component>>) {
          Component* c = v.get();
          return c ? json(c->entity().path() + ":" + TypeRegistry::instance().nameOf(*c)) : json(nullptr);
        } else if constexpr (std::is_same_v<T, std::any>) return v.has_value() ? json("<object>") : json(nullptr);
        else return json(v);
      },
      arg);
}

void writeBoundEvent(const BoundEventBase& e, json& out) {
  json a = json::array();
  auto& reg = TypeRegistry::instance();
  for (auto& c : e.calls()) {
    json o;
    Object* t = c.resolve();
    // A null target fails all three casts, so the entry is written without "target".
    if (auto* as = dynamic_cast<Asset*>(t)) o["target"] = "@" + as->name();
    else if (auto* en = dynamic_cast<Entity*>(t)) o["target"] = en->path();
    else if (auto* co = dynamic_cast<Component*>(t)) o["target"] = co->entity().path() + ":" + reg.nameOf(*co);
    if (c.method) o["method"] = c.method->name;
    // "arg" is left out beside "dynamic" because the reader refuses the two together. A null
    // argument is left out as well, since the reader treats a missing one as null.
    if (c.dynamic) o["dynamic"] = true;
    else if (json arg = fixedArgJson(c.fixed); !arg.is_null()) o["arg"] = arg;
    a.push_back(o);
  }
  out = std::move(a);
}

}  // namespace detail
}  // namespace dl
