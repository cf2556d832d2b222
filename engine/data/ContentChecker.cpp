#include "engine/data/ContentChecker.h"

#include "engine/core/Engine.h"
#include "engine/data/TextFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectFile.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Localization.h"

namespace dl {
namespace fs = std::filesystem;

namespace {

struct Checker {
  fs::path root;
  std::vector<std::string> errors;

  void fail(const std::string& text) {
    log::error("{}", text);
    errors.push_back(text);
  }
  void take(const std::vector<std::string>& more) { errors.insert(errors.end(), more.begin(), more.end()); }

  // project.json (required): the layer names and the scene list, read by the boot's own rules.
  void project(SceneLoader& loader) {
    ProjectSettings settings;
    ProjectFileResult res = readProjectFile(root, settings);
    for (auto& e : res.errors) fail(e);
    for (auto& e : res.unknownKeys) fail(e);
    if (!res.found) return;
    loader.setLayerNames(settings.layers);
    auto sceneMustExist = [&](const std::string& name, const std::string& path) {
      if (!loader.hasScene(name)) fail("project.json: " + path + ": no scene '" + name + "' (scenes/" + name + ".json)");
    };
    if (settings.hasStartScene) sceneMustExist(settings.startScene, "/startScene");
    for (size_t i = 0; i < settings.buildScenes.size(); ++i)
      sceneMustExist(settings.buildScenes[i], "/buildScenes/" + std::to_string(i));
  }

  // Templates are found by file name anywhere under templates/: two files with one name are ambiguous.
  void templateNamesUnique() {
    std::map<std::string, std::string> seen;
    std::error_code ec;
    fs::recursive_directory_iterator it(root / "templates", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      std::string name = it->path().stem().string();
      std::string rel = fs::relative(it->path(), root, ec).generic_string();
      auto [pos, fresh] = seen.emplace(name, rel);
      if (!fresh) fail(rel + ": /: a second template named '" + name + "' (also " + pos->second + ")");
    }
  }
};

}  // namespace

int checkContent(const fs::path& contentRoot, std::vector<std::string>* errorsOut) {
  Checker c;
  c.root = contentRoot;
  std::error_code ec;
  if (!fs::is_directory(contentRoot, ec)) {
    c.fail("Content folder " + contentRoot.string() + " does not exist");
    if (errorsOut) errorsOut->insert(errorsOut->end(), c.errors.begin(), c.errors.end());
    return 1;
  }

  // An engine of its own: the check never touches the assets or scenes of a running game.
  Engine checking;
  AssetDatabase& db = checking.system<AssetDatabase>();
  SceneLoader& loader = checking.system<SceneLoader>();
  loader.setContentRoot(contentRoot);

  c.project(loader);

  int assetFiles = 0;
  if (fs::is_directory(contentRoot / "assets", ec)) {
    std::vector<std::string> errs;
    db.loadFolder(contentRoot / "assets", contentRoot, &errs);
    c.take(errs);
    assetFiles = static_cast<int>(db.all().size());
  }

  c.templateNamesUnique();
  auto templates = loader.templateNames();
  for (auto& name : templates) {
    Scene scratch("check:" + name, -1);
    std::vector<std::string> errs;
    Entity* e = loader.buildTemplate(name, scratch, nullptr, &errs);
    c.take(errs);
    if (!e && errs.empty()) c.fail("templates/" + name + ".json: /: cannot be built");
  }

  // Localization tables: the game reads every one at start.
  if (fs::is_directory(contentRoot / "localization", ec)) {
    std::vector<std::string> problems;
    checkLocalizationFolder(contentRoot / "localization", "localization/", problems);
    for (auto& p : problems) {
      // In the checker's "file: /: message" form (a table has no JSON path).
      auto colon = p.find(": ");
      c.fail(p.substr(0, colon) + ": /: " + p.substr(colon + 2));
    }
  }

  auto scenes = loader.sceneNames();
  // A content folder without scenes has nothing to run: that is an error, not a clean check.
  if (!fs::is_directory(contentRoot / "scenes", ec)) c.fail("scenes/: /: the scenes folder is missing");
  else if (scenes.empty()) c.fail("scenes/: /: no scene files (scenes/<name>.json)");
  for (auto& name : scenes) {
    std::string file = "scenes/" + name + ".json";
    std::string text;
    if (!readTextFile(contentRoot / file, text)) { c.fail(file + ": /: cannot be read"); continue; }
    Scene scratch(name, -1);
    std::vector<std::string> errs;
    loader.buildFromText(file, text, scratch, &errs);
    c.take(errs);
  }

  // A broken template is reported once for itself and again for every scene that copies it: keep one.
  std::vector<std::string> unique;
  for (auto& e : c.errors)
    if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(e);
  c.errors.swap(unique);

  log::info("Content check of {}: {} assets, {} templates, {} scenes, {} errors", contentRoot.string(), assetFiles,
            templates.size(), scenes.size(), c.errors.size());
  int n = static_cast<int>(c.errors.size());
  if (errorsOut) errorsOut->insert(errorsOut->end(), c.errors.begin(), c.errors.end());
  return n;
}

}  // namespace dl
