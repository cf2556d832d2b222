/*
 * Maps each supported field type to a pair of static functions that move a value between C++ and
 * JSON, picked at compile time by specialising one template on the type. Lists and records call
 * the codec of their element or member type, so nested data is handled by recursion, and each step
 * extends the path used in error messages. Entity and component references are only queued while
 * reading and are filled in later through the load context, so the address of such a field must
 * stay valid until then.
 */
#pragma once
// How each field type reads from and writes to JSON. References: assets as "@Name", entities by path
// ("Root/Child", "./Child", "."), components as "path" or "path:Type", templates by name.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/JsonValue.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/data/Asset.h"
#include "engine/data/LoadContext.h"

namespace dl {

// read(value, j, ctx, path) reports problems to ctx and leaves the value as it was; write(value, out).
template <typename T, typename Enable = void> struct FieldCodec;  // unsupported types fail to compile

// Names of an enum's values, in value order from 0 (or explicit values). Declare with DL_ENUM.
template <typename E> struct EnumNames {
  // The list is a function-local static, built on first use, so DL_ENUM initialisers in different
  // source files can fill it whatever order they run in. It stays empty for an enumeration without
  // DL_ENUM, and the enum codec then accepts plain numbers.
  static std::vector<std::pair<std::string, int>>& list() { static std::vector<std::pair<std::string, int>> l; return l; }
};
// The strings get 0, 1, 2 and so on in the order given: DL_ENUM(E, "A", "B") adds {"A", 0} and
// {"B", 1}. The order must therefore match the enumerators, and their values must run from 0
// without gaps.
#define DL_ENUM(E, ...)                                                         \
  static const bool DL_DETAIL_ENUM_CAT(dlEnum_, __LINE__) = [] {                \
    int i = 0;                                                                  \
    for (const char* n : {__VA_ARGS__}) ::dl::EnumNames<E>::list().push_back({n, i++}); \
    return true;                                                                \
  }()
// Two steps are needed because ## pastes its operands unexpanded: the second macro first turns
// __LINE__ into its number, giving a name such as dlEnum_12 and so a separate variable for each
// use in a file.
#define DL_DETAIL_ENUM_CAT2(a, b) a##b
#define DL_DETAIL_ENUM_CAT(a, b) DL_DETAIL_ENUM_CAT2(a, b)

namespace detail {
std::string describe(const json& j);
// A float from a JSON number: a number beyond the float range is an error (it would become inf).
bool readFloat(float& out, const json& j, LoadContext& ctx, const std::string& path);
Asset* findAsset(const LoadContext& ctx, const std::string& name);
Component* findComponentOn(Entity* e, const std::string& typeName);
// "path:Type" -> {path, Type}
std::pair<std::string, std::string> splitComponentRef(const std::string& ref);
std::string entityRefText(const Entity* e);
}  // namespace detail

template <> struct FieldCodec<bool> {
  // Integers are taken as well: 0 is false and any other value is true. A float such as 1.0 or a
  // text such as "true" is an error.
  static void read(bool& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (jv::isBool(j)) out = jv::asBool(j);
    else if (jv::isInteger(j)) out = jv::asInt(j) != 0;
    else ctx.error(path, "expected a boolean, found " + detail::describe(j));
  }
  static void write(bool v, json& out) { jv::setBool(out, v); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    using L = std::numeric_limits<T>;
    // The unsigned test must come first: isInteger is also true for unsigned values, and reading
    // one above the int64 maximum as signed would turn it negative.
    if (jv::isUnsigned(j)) {
      uint64_t v = jv::asUnsigned(j);
      // For a uint8_t the limit is 255, so 300 is refused here instead of wrapping to 44 in the
      // cast.
      if (v > static_cast<uint64_t>(L::max())) { ctx.error(path, "out of range: " + detail::describe(j)); return; }
      out = static_cast<T>(v);
    } else if (jv::isInteger(j)) {
      int64_t v = jv::asInt(j);
      // An unsigned target refuses every negative value before its minimum is looked at. For an
      // int8_t, -129 is low and -128 passes.
      bool low = v < 0 && (!L::is_signed || v < static_cast<int64_t>(L::min()));
      // Compared as unsigned, since the maximum of a uint64_t does not fit an int64_t. Testing v >
      // 0 first keeps a negative value from being turned into a huge one.
      bool high = v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max());
      if (low || high) { ctx.error(path, "out of range: " + detail::describe(j)); return; }
      out = static_cast<T>(v);
    } else if (jv::isFloat(j)) {
      // Whole numbers written as 3.0 are fine; the bounds are checked before converting.
      double d = jv::asDouble(j);
      // digits counts the value bits without the sign, so hi is one past the largest value: 2^31
      // for an int32_t. A power of two is exact in a double, while the maximum of a 64-bit type is
      // not, hence the test d >= hi below. For an int32_t, 2147483647.0 passes and 2147483648.0
      // fails.
      double hi = std::ldexp(1.0, L::digits);
      double lo = L::is_signed ? -hi : 0.0;
      if (!std::isfinite(d) || d != std::floor(d)) ctx.error(path, "expected an integer, found " + detail::describe(j));
      else if (d < lo || d >= hi) ctx.error(path, "out of range: " + detail::describe(j));
      else out = static_cast<T>(d);
    } else {
      ctx.error(path, "expected an integer, found " + detail::describe(j));
    }
  }
  static void write(T v, json& out) {
    // Signed and unsigned values keep separate JSON number kinds, so a uint64_t above the int64
    // maximum is written intact.
    if constexpr (std::is_signed_v<T>) jv::setInt(out, v);
    else jv::setUnsigned(out, v);
  }
};

template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    if constexpr (std::is_same_v<T, float>) {
      detail::readFloat(out, j, ctx, path);
    } else {
      // Integers are accepted too; above 2^53 they may be rounded, as a double has 53 bits of
      // precision.
      if (jv::isNumber(j)) out = static_cast<T>(jv::asDouble(j));
      else ctx.error(path, "expected a number, found " + detail::describe(j));
    }
  }
  static void write(T v, json& out) { jv::setFloat(out, v); }
};

template <> struct FieldCodec<std::string> {
  static void read(std::string& out, const json& j, LoadContext& ctx, const std::string& path) {
    // A null clears the text, while a value of any other type leaves the old text in place.
    if (jv::isString(j)) out = jv::asString(j);
    else if (jv::isNull(j)) out.clear();
    else ctx.error(path, "expected a text, found " + detail::describe(j));
  }
  static void write(const std::string& v, json& out) { jv::setString(out, v); }
};

template <typename E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(E& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (jv::isInteger(j)) {
      // A number must fit an int and, when the names are declared, be one of the enumeration's values.
      int64_t n = 0;
      bool fits = false;
      // Unsigned values are compared before the conversion to int64_t, so one too large for it
      // cannot wrap round into the valid range.
      if (jv::isUnsigned(j)) {
        fits = jv::asUnsigned(j) <= uint64_t(std::numeric_limits<int>::max());
        if (fits) n = int64_t(jv::asUnsigned(j));
      } else {
        n = jv::asInt(j);
        fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
      }
      const auto& names = EnumNames<E>::list();
      // With no names declared, any number that fits an int is accepted. With names for 0 to 2,
      // the number 3 is refused.
      bool known = fits && names.empty();
      for (auto& [name, v] : names)
        if (fits && n == v) known = true;
      if (!known) { ctx.error(path, "no value " + detail::describe(j) + " in this enumeration"); return; }
      out = static_cast<E>(n);
      return;
    }
    if (jv::isString(j)) {
      // The match is exact, case included, and the first matching entry wins.
      for (auto& [n, v] : EnumNames<E>::list())
        if (n == jv::asString(j)) { out = static_cast<E>(v); return; }
      ctx.error(path, "unknown value '" + jv::asString(j) + "'");
      return;
    }
    ctx.error(path, "expected a value name or number, found " + detail::describe(j));
  }
  static void write(E v, json& out) {
    // A value without a name falls back to its number, so the output is never left without a
    // value.
    for (auto& [n, x] : EnumNames<E>::list())
      if (x == static_cast<int>(v)) { jv::setString(out, n); return; }
    jv::setInt(out, static_cast<int>(v));
  }
};

// Both work on n consecutive floats from the given address. The codecs below pass the address of a
// first member, so the components of each struct must stay adjacent floats in the order the JSON
// list uses.
void readFloats(float* out, int n, const json& j, LoadContext& ctx, const std::string& path, const char* names);
void writeFloats(const float* v, int n, json& out);

template <> struct FieldCodec<Vec2> {
  static void read(Vec2& v, const json& j, LoadContext& ctx, const std::string& p) { readFloats(&v.x, 2, j, ctx, p, "xy"); }
  static void write(Vec2 v, json& out) { writeFloats(&v.x, 2, out); }
};
template <> struct FieldCodec<Vec3> {
  static void read(Vec3& v, const json& j, LoadContext& ctx, const std::string& p) { readFloats(&v.x, 3, j, ctx, p, "xyz"); }
  static void write(Vec3 v, json& out) { writeFloats(&v.x, 3, out); }
};
template <> struct FieldCodec<Quat> {
  static void read(Quat& v, const json& j, LoadContext& ctx, const std::string& p) {
    if (jv::isNumber(j)) {  // a plain number is a z angle
      // The angle is read into a local, so v changes only when the number could be read.
      float z = 0;
      if (detail::readFloat(z, j, ctx, p)) v = Quat::fromZ(z);
      return;
    }
    readFloats(&v.x, 4, j, ctx, p, "xyzw");
  }
  // A rotation that was read from a plain angle is written back as four numbers, not as the angle.
  static void write(Quat v, json& out) { writeFloats(&v.x, 4, out); }
};
template <> struct FieldCodec<Color> {
  static void read(Color& c, const json& j, LoadContext& ctx, const std::string& p);  // [r,g,b,a] or "#rrggbb[aa]"
  static void write(Color c, json& out) { writeFloats(&c.r, 4, out); }
};

// Asset references.
template <typename T> struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  // T must be fully defined where this codec is used, as is_base_of and dynamic_cast need its
  // definition. Null and the empty text both give a null pointer.
  static void read(T*& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (jv::isNull(j)) { out = nullptr; return; }
    if (!jv::isString(j)) { ctx.error(path, "expected an asset reference \"@Name\", found " + detail::describe(j)); return; }
    const std::string& name = jv::asString(j);
    if (name.empty()) { out = nullptr; return; }
    // Looked up at once, unlike entity references, so the asset must already be known when the
    // field is read. The name is passed on as written, with any "@" still in front.
    Asset* a = detail::findAsset(ctx, name);
    if (!a) { ctx.error(path, "unknown asset '" + name + "'"); return; }
    out = dynamic_cast<T*>(a);
    if (!out) ctx.error(path, "asset '" + name + "' is not of the expected type");
  }
  static void write(const T* v, json& out) {
    if (v) jv::setString(out, "@" + v->name());
    else jv::setNull(out);
  }
};

// Entity references, resolved once the whole document exists.
template <> struct FieldCodec<Handle<Entity>> {
  // Null and the empty text clear the handle at once. Any other text is resolved by the queued
  // function, and the handle keeps its old value until then, and also when no entity is found.
  static void read(Handle<Entity>& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (jv::isNull(j)) { out = nullptr; return; }
    if (!jv::isString(j)) { ctx.error(path, "expected an entity path, found " + detail::describe(j)); return; }
    std::string ref = jv::asString(j);
    if (ref.empty()) { out = nullptr; return; }
    // The address of the field is captured, so the object holding it must not move or be freed
    // before the queued function has run.
    Handle<Entity>* target = &out;
    // The context is copied because the caller's may be a local that is gone by then, like the
    // per-entity copy in SceneLoader::buildEntity. The copy also preserves self, the start of
    // "./Child" paths.
    LoadContext c = ctx;
    ctx.later([target, ref, c, path] {
      Entity* e = c.resolveEntity(ref);
      if (!e) c.error(path, "no entity at '" + ref + "'");
      else target->reset(e);
    });
  }
  static void write(const Handle<Entity>& v, json& out) {
    if (v.get()) jv::setString(out, detail::entityRefText(v.get()));
    else jv::setNull(out);
  }
};

// Component references: "path" (the first component of the field's type there) or "path:Type".
template <typename T> struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(Handle<T>& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (jv::isNull(j)) { out = nullptr; return; }
    if (!jv::isString(j)) { ctx.error(path, "expected a component reference \"path:Type\", found " + detail::describe(j)); return; }
    std::string ref = jv::asString(j);
    if (ref.empty()) { out = nullptr; return; }
    Handle<T>* target = &out;
    LoadContext c = ctx;
    // The component lookup has to wait as well as the entity lookup, since the component may be
    // added after this field is read.
    ctx.later([target, ref, c, path] {
      // "Root/Door:Light" looks for a Light on Root/Door, and the dynamic_cast below turns down a
      // component that is not a T. "Root/Door" alone asks that entity for a component of type T.
      auto [ep, type] = detail::splitComponentRef(ref);
      Entity* e = c.resolveEntity(ep);
      if (!e) { c.error(path, "no entity at '" + ep + "'"); return; }
      T* comp = nullptr;
      if (type.empty()) comp = e->getComponent<T>();
      else comp = dynamic_cast<T*>(detail::findComponentOn(e, type));
      if (!comp) c.error(path, "entity '" + ep + "' has no component " + (type.empty() ? std::string("of the field's type") : type));
      else target->reset(comp);
    });
  }
  static void write(const Handle<T>& v, json& out) {
    if (v.get()) jv::setString(out, detail::entityRefText(v.get()->entityPtr()));
    else jv::setNull(out);
  }
};

template <typename T> struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const json& j, LoadContext& ctx, const std::string& path) {
    // A value that is not an array leaves the list as it was. Otherwise the old content is
    // replaced whole, never merged with the new.
    if (!jv::isArray(j)) { ctx.error(path, "expected a list, found " + detail::describe(j)); return; }
    // A list read again (a template's, then an override's): the old elements may still be the target
    // of deferred references of the first read, so their storage lives on until the document is done.
    if (!out.empty()) ctx.retain(std::make_shared<std::vector<T>>(std::move(out)));
    // A moved-from vector has unspecified content, so it is emptied explicitly.
    out.clear();
    const size_t n = jv::size(j);
    // Sized once before any element is read: references inside the elements queue their own
    // addresses, and growing the list in the loop would move them. Reading [1, "x", 3] into ints
    // gives 1, 0, 3 and one error at path/1.
    out.resize(n);
    for (size_t i = 0; i < n; ++i) FieldCodec<T>::read(out[i], jv::at(j, i), ctx, path + "/" + std::to_string(i));
  }
  static void write(const std::vector<T>& v, json& out) {
    jv::setArray(out);
    // Each element is written before the next append, which may move the array's storage and
    // invalidate the earlier reference.
    for (auto& x : v) FieldCodec<T>::write(x, jv::append(out));
  }
};

// std::vector<bool> hands out proxies, not bool&: read each element through a plain bool.
template <> struct FieldCodec<std::vector<bool>> {
  static void read(std::vector<bool>& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (!jv::isArray(j)) { ctx.error(path, "expected a list, found " + detail::describe(j)); return; }
    const size_t n = jv::size(j);
    // Filled with false first, so an element that cannot be read stays false and the later ones
    // keep their places.
    out.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
      bool b = false;
      FieldCodec<bool>::read(b, jv::at(j, i), ctx, path + "/" + std::to_string(i));
      out[i] = b;
    }
  }
  static void write(const std::vector<bool>& v, json& out) {
    jv::setArray(out);
    for (bool b : v) jv::setBool(jv::append(out), b);
  }
};

// A reference to an entity template (content/templates/<name>.json).
struct TemplateRef {
  // Only the name is held; the template itself is looked up when a copy is made. Empty means no
  // template.
  std::string name;
  bool valid() const { return !name.empty(); }
};
template <> struct FieldCodec<TemplateRef> {
  static void read(TemplateRef& out, const json& j, LoadContext& ctx, const std::string& path);
  static void write(const TemplateRef& v, json& out) {
    if (v.name.empty()) jv::setNull(out);
    else jv::setString(out, v.name);
  }
};

// Plain records with their own fields: give the struct a static `fields()` returning a
// std::vector<RecordField<T>> (see RecordField below).
template <typename T> struct RecordField {
  std::string name;
  std::function<void(T&, const json&, LoadContext&, const std::string&)> read;
  std::function<void(const T&, json&)> write;
  // Turns a member pointer into two closures that hide the member's type, so members of different
  // types fit in one vector. The codec is chosen here from M, so an unsupported member type fails
  // to compile at this call.
  template <typename M> static RecordField make(const std::string& n, M T::*m) {
    return {n, [m](T& o, const json& j, LoadContext& c, const std::string& p) { FieldCodec<M>::read(o.*m, j, c, p); },
            [m](const T& o, json& out) { FieldCodec<M>::write(o.*m, out); }};
  }
};
// Chosen when T::fields() is a valid call; for other types void_t makes this specialisation drop
// out.
template <typename T> struct FieldCodec<T, std::void_t<decltype(T::fields())>> {
  static void read(T& out, const json& j, LoadContext& ctx, const std::string& path) {
    if (!jv::isObject(j)) { ctx.error(path, "expected an object, found " + detail::describe(j)); return; }
    // Built once for each T and then shared, so fields() must not depend on the object being read.
    static const auto fs = T::fields();
    // Driven by the keys in the JSON: a member with no key keeps its value, and an unknown key is
    // reported while the rest are still read. The return in the loop ends only the callback for
    // this one key.
    jv::forEachMember(j, [&](const std::string& key, const json& value) {
      for (auto& f : fs)
        if (f.name == key) { f.read(out, value, ctx, path + "/" + key); return; }
      ctx.error(path + "/" + key, "unknown field");
    });
  }
  static void write(const T& v, json& out) {
    static const auto fs = T::fields();
    jv::setObject(out);
    for (auto& f : fs) f.write(v, jv::member(out, f.name));
  }
};

}  // namespace dl
