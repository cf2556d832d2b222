/*
 * Converts basic JSON values (floats, float lists, colours, template names) into fields and finds
 * the assets and components that reference texts name. Readers report bad input to the LoadContext
 * under its JSON path, while the lookup helpers just return null and leave the message to their
 * caller. Lookups prefer the database or loader set in the context and fall back to the current
 * engine's.
 */
#include "engine/core/Engine.h"
#include "engine/data/FieldCodec.h"

#include <nlohmann/json.hpp>
#include "engine/data/JsonText.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace detail {

std::string describe(const json& j) { return describeJson(j); }

bool readFloat(float& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (!j.is_number()) { ctx.error(path, "expected a number, found " + describe(j)); return false; }
  double d = j.get<double>();
  // Tested as a double before the cast, since converting a value beyond the float range is
  // undefined: 1e39 is refused here and out keeps its old value.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
    ctx.error(path, "out of the float range: " + describe(j));
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

Asset* findAsset(const LoadContext& ctx, const std::string& name) {
  std::string n = !name.empty() && name[0] == '@' ? name.substr(1) : name;
  AssetDatabase* db = ctx.assets ? ctx.assets : &Engine::current().system<AssetDatabase>();
  return db->find(n);
}

Component* findComponentOn(Entity* e, const std::string& typeName) {
  auto& reg = TypeRegistry::instance();
  for (auto& c : e->components()) {
    // A destroyed component can still be in the entity's list and must not be bound.
    if (c->isDestroyed()) continue;
    const TypeInfo* t = reg.typeOf(*c);
    if (t && reg.isA(*t, typeName)) return c.get();
  }
  return nullptr;
}

std::pair<std::string, std::string> splitComponentRef(const std::string& ref) {
  // Splits at the last colon, so the path may hold colons itself: "A:B:Door" gives "A:B" and
  // "Door".
  auto colon = ref.rfind(':');
  if (colon == std::string::npos) return {ref, ""};
  return {ref.substr(0, colon), ref.substr(colon + 1)};
}

std::string entityRefText(const Entity* e) { return e ? e->path() : std::string(); }

}  // namespace detail

void readFloats(float* out, int n, const json& j, LoadContext& ctx, const std::string& path, const char* names) {
  if (j.is_array()) {
    // A shorter list is accepted from two numbers up: with n = 3, [1, 2] sets the first two and
    // leaves out[2] as the caller had it.
    if (static_cast<int>(j.size()) > n || j.size() < 2) {
      ctx.error(path, "expected " + std::to_string(n) + " numbers, found " + detail::describe(j));
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!detail::readFloat(out[i], j[i], ctx, path + "/" + std::to_string(i))) return;
    }
    return;
  }
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string k = it.key();
      int idx = -1;
      for (int i = 0; i < n; ++i)
        if (k.size() == 1 && k[0] == names[i]) idx = i;
      if (idx < 0) { ctx.error(path + "/" + k, "unexpected component"); continue; }
      detail::readFloat(out[idx], *it, ctx, path + "/" + k);
    }
    return;
  }
  ctx.error(path, "expected a list of numbers, found " + detail::describe(j));
}

void writeFloats(const float* v, int n, json& out) {
  out = json::array();
  for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

void FieldCodec<Color>::read(Color& c, const json& j, LoadContext& ctx, const std::string& p) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) { ctx.error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\""); return; }
    try {
      // Eight hex digits fit the 32 bits unsigned long has at least. "#ff800080" splits into rgb
      // 0xff8000 and alpha 0x80 / 255, about 0.5.
      unsigned long v = std::stoul(s, nullptr, 16);
      if (s.size() == 6) c = Color::rgb(static_cast<uint32_t>(v));
      else c = Color::rgb(static_cast<uint32_t>(v >> 8), (v & 0xff) / 255.0f);
    } catch (...) {
      ctx.error(p, "expected a colour \"#rrggbb\"");
    }
    return;
  }
  // Channels missing from the data keep their present value, except alpha, which starts at 1: [1,
  // 0, 0] gives an opaque red whatever c.a was.
  float f[4] = {c.r, c.g, c.b, 1};
  readFloats(f, 4, j, ctx, p, "rgba");
  c = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<TemplateRef>::read(TemplateRef& out, const json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_null()) { out.name.clear(); return; }
  if (!j.is_string()) { ctx.error(path, "expected a template name, found " + detail::describe(j)); return; }
  std::string n = j.get<std::string>();
  if (!n.empty() && n[0] == '$') n = n.substr(1);
  SceneLoader& loader = ctx.scenes ? *ctx.scenes : Engine::current().system<SceneLoader>();
  // Only the name is kept, so existence is checked now; on an error the previous name stays. An
  // empty text passes and clears the reference.
  if (!n.empty() && !loader.hasTemplate(n)) { ctx.error(path, "unknown template '" + n + "'"); return; }
  out.name = n;
}

}  // namespace dl
