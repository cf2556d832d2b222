/*
 * Reads the round scene and the arena templates as plain JSON, without creating entities, and
 * reports spawn positions outside the playable area. It first finds the ArenaBounds in the scene,
 * then walks each template's tree, carrying the accumulated origin and angle down so that local
 * positions can be compared in world units. Problems go through one local function that counts,
 * logs and collects them.
 */
#include "game/Objects/WaveSystem/ArenaLayoutCheck.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Parsing runs with exceptions off, so malformed text gives a discarded value and false, just as a
// file that cannot be opened gives false.
bool readJson(const fs::path& file, json& out) {
  std::ifstream in(file);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = json::parse(ss.str(), nullptr, false);
  return !out.is_discarded();
}

// Anything but an array starting with two numbers gives the fallback; further elements are
// ignored.
Vec2 vec2(const json& v, Vec2 fallback) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) return {v[0].get<float>(), v[1].get<float>()};
  return fallback;
}

struct Frame {
  Vec2 origin;
  float degrees = 0;
  Vec2 apply(Vec2 local) const { return origin + local.rotated(degrees); }
};

// The local position is turned by the parent's angle before its origin is added, and angles add
// up. Under a parent at (2, 0) turned 180 degrees, a child at (1, 0) turned 30 ends at (1, 0) with
// 210 degrees.
Frame childFrame(const Frame& parent, const json& e) {
  Frame f;
  f.origin = parent.apply(e.contains("position") ? vec2(e["position"], {}) : Vec2{});
  f.degrees = parent.degrees + (e.contains("rotation") && e["rotation"].is_number() ? e["rotation"].get<float>() : 0.0f);
  return f;
}

// The round scene's ArenaBounds, anywhere in its entity tree.
bool findBounds(const json& entities, ArenaBounds& out) {
  // Depth first: an entity's own components are looked at before its children, and the first
  // ArenaBounds found ends the search.
  if (!entities.is_array()) return false;
  for (const json& e : entities) {
    if (!e.is_object()) continue;
    for (const json& c : e.value("components", json::array()))
      if (c.is_object() && c.value("type", "") == "ArenaBounds") {
        // A missing or malformed value keeps what `out` already holds, which here are the class
        // defaults.
        out.min = vec2(c.value("min", json()), out.min);
        out.max = vec2(c.value("max", json()), out.max);
        if (c.contains("margin") && c["margin"].is_number()) out.margin = c["margin"].get<float>();
        return true;
      }
    if (findBounds(e.value("children", json::array()), out)) return true;
  }
  return false;
}

}  // namespace

int checkArenaLayouts(const fs::path& root, std::vector<std::string>* errors, const std::string& roundScene) {
  int problems = 0;
  auto fail = [&](const std::string& msg) {
    ++problems;
    log::error("{}", msg);
    if (errors) errors->push_back(msg);
  };
  const fs::path scene = root / "scenes" / (roundScene + ".json");
  json doc;
  if (!fs::exists(scene)) return 0;  // content without a round has no arenas to check
  if (!readJson(scene, doc)) {
    fail("scenes/" + roundScene + ".json: /: cannot be read for the arena's bounds");
    return problems;
  }
  ArenaBounds bounds;
  if (!findBounds(doc.value("entities", json::array()), bounds)) {
    fail("scenes/" + roundScene + ".json: /: no ArenaBounds: the playable area of the arenas is not known");
    return problems;
  }
  std::error_code ec;
  const fs::path dir = root / "templates" / "arenas";
  // The error_code overload does not throw, so content without an arenas folder simply adds no
  // problems.
  if (!fs::is_directory(dir, ec)) return problems;
  int checked = 0;
  for (const auto& file : fs::directory_iterator(dir, ec)) {
    if (file.path().extension() != ".json") continue;
    const std::string rel = "templates/arenas/" + file.path().filename().string();
    json t;
    if (!readJson(file.path(), t)) continue;  // the loader's own check reports unreadable templates
    // Held in a std::function because the lambda has to call itself for the children.
    std::function<void(const json&, const Frame&, const std::string&, bool)> walk;
    walk = [&](const json& e, const Frame& parent, const std::string& path, bool isPosition) {
      if (!e.is_object()) return;
      const Frame f = childFrame(parent, e);
      if (isPosition) {
        ++checked;
        // The margin shrinks the area on each side: with the default bounds x runs from -4.4 to
        // 4.4 and y from -6.9 to 6.5, so a position at x 4.5 is reported.
        if (!bounds.contains(f.origin))
          fail(fmt::format("{}: {}: spawn position ({:g}, {:g}) lies outside the playable area ({:g}..{:g}, {:g}..{:g})",
                           rel, path, f.origin.x, f.origin.y, bounds.min.x + bounds.margin, bounds.max.x - bounds.margin,
                           bounds.min.y + bounds.margin, bounds.max.y - bounds.margin));
      }
      // The flag is worked out afresh for each entity and handed to its direct children, so a
      // grandchild is not a position unless its own parent qualifies.
      bool holdsPositions = e.value("tag", "") == "SpawnPositions";
      for (const json& c : e.value("components", json::array()))
        if (c.is_object() && c.value("type", "") == "StaticEnemySpawner") holdsPositions = true;
      const json& kids = e.contains("children") ? e["children"] : json::array();
      for (size_t i = 0; kids.is_array() && i < kids.size(); ++i)
        walk(kids[i], f, path + "/children/" + std::to_string(i), holdsPositions);
    };
    // The root starts with an empty path, so its first child is reported as /children/0.
    walk(t, Frame{}, "", false);
  }
  // Only a warning: it does not add to the returned count.
  if (checked == 0) log::warn("Arena check: no spawn position found under {}", dir.string());
  return problems;
}

DL_REGISTER_TYPE(ArenaBounds, Component) {
  t.field("min", &ArenaBounds::min);
  t.field("max", &ArenaBounds::max);
  t.field("margin", &ArenaBounds::margin);
}

}  // namespace dl
