/*
 * Reads the project settings from JSON text or from the content folder and collects every problem
 * as a message instead of stopping at the first. Only text that does not parse, or whose top level
 * is not an object, ends the reading early; after that each key is checked on its own through
 * Reader, which writes to the settings and to the shared result.
 */
#include "engine/data/ProjectFile.h"

#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include "engine/data/TextFile.h"

namespace dl {
namespace {
using json = nlohmann::json;

constexpr size_t kMaxLayers = 32;  // the physics layers' collision matrix is 32 wide

std::string typeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "a list of " + std::to_string(j.size());
    case json::value_t::object: return "an object";
    default: return "a value";
  }
}

struct Reader {
  ProjectFileResult& res;
  void fail(const std::string& path, const std::string& what, const json& got) {
    res.errors.push_back("project.json: " + path + ": expected " + what + ", not " + typeName(got));
  }
  void text(const json& j, const char* key, std::string& out) {
    // Must come first: the library's const operator[] requires the key to exist.
    if (!j.contains(key)) return;
    const json& v = j[key];
    // An empty text counts as an error too and leaves the default in place.
    if (v.is_string() && !v.get_ref<const std::string&>().empty()) out = v.get<std::string>();
    else fail(std::string("/") + key, "a non-empty text", v);
  }
  // Returns whether the key is present, not whether its value is valid, so hasBuildScenes is true
  // even for a malformed list.
  bool names(const json& j, const char* key, std::vector<std::string>& out, size_t max, const char* what) {
    if (!j.contains(key)) return false;
    const json& v = j[key];
    std::string path = std::string("/") + key;
    if (!v.is_array() || v.size() > max) {
      // A list of 40 layers gives "expected a list of at most 32 layer names, not a list of 40".
      // SIZE_MAX means no limit and drops the "at most" part.
      fail(path, std::string("a list of ") + (max < SIZE_MAX ? "at most " + std::to_string(max) + " " : "") + what, v);
      return true;
    }
    std::vector<std::string> got;
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i].is_string()) got.push_back(v[i].get<std::string>());
      else fail(path + "/" + std::to_string(i), "a text", v[i]);
    }
    out = std::move(got);
    return true;
  }
};

}  // namespace

ProjectFileResult parseProjectFile(const std::string& text, ProjectSettings& out) {
  ProjectFileResult res;
  res.found = true;
  json j;
  std::string why;
  if (!parseJson(text, j, why)) {
    res.errors.push_back("project.json: /: " + why);
    return res;
  }
  Reader r{res};
  if (!j.is_object()) {
    r.fail("/", "an object", j);
    return res;
  }
  static const char* const kKeys[] = {"startScene", "buildScenes", "layers", "title", "saveFolder", "font", "description"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    // Kept apart from the errors, so an unknown key does not make ok() false.
    if (!known) res.unknownKeys.push_back("project.json: /" + it.key() + ": unknown key");
  }
  if (j.contains("startScene")) {
    // Set before the value is checked, so it is true even when the value has the wrong type.
    out.hasStartScene = true;
    r.text(j, "startScene", out.startScene);
  }
  out.hasBuildScenes = r.names(j, "buildScenes", out.buildScenes, SIZE_MAX, "scene names");
  r.names(j, "layers", out.layers, kMaxLayers, "layer names");
  r.text(j, "title", out.title);
  r.text(j, "saveFolder", out.saveFolder);
  if (!out.saveFolder.empty() &&
      (out.saveFolder.find('/') != std::string::npos || out.saveFolder == "." || out.saveFolder == "..")) {
    res.errors.push_back("project.json: /saveFolder: expected a folder name, not a path");
    out.saveFolder.clear();
  }
  r.text(j, "font", out.font);
  // Only the type is checked; the text is not stored in the settings.
  if (j.contains("description") && !j["description"].is_string()) r.fail("/description", "a text", j["description"]);
  return res;
}

ProjectFileResult readProjectFile(const std::filesystem::path& contentRoot, ProjectSettings& out) {
  std::error_code ec;
  std::filesystem::path p = contentRoot / "project.json";
  std::string text;
  // The error_code form reports failure without throwing. On this path found stays false, which
  // tells a file that could not be read from one with bad content.
  if (!std::filesystem::is_regular_file(p, ec) || !readTextFile(p, text)) {
    ProjectFileResult res;
    res.errors.push_back("project.json: /: missing or unreadable (" + p.string() + ")");
    return res;
  }
  return parseProjectFile(text, out);
}

}  // namespace dl
