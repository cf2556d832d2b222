/*
 * Reads JSON files into named assets, keeping a map for lookup and a list in creation order.
 * loadFolder() and loadDocument() parse text into Doc entries and hand them to loadDocs(), which
 * first creates and registers the assets, then fills their fields through the type registry, and
 * last calls onLoaded(). This order lets assets refer to one another across files. A faulty file,
 * entry or field is reported and skipped while the rest still loads, and both loaders return how
 * many errors arose.
 */
#include "engine/data/AssetDatabase.h"
#include "engine/data/TextFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/JsonText.h"
#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace fs = std::filesystem;

Asset* AssetDatabase::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

// The first asset of a name wins: a duplicate is dropped and the one already stored is returned,
// so callers must go on with the result. The name is the map key and must be set before this call.
Asset* AssetDatabase::add(std::shared_ptr<Asset> a) {
  if (!a) return nullptr;
  if (auto* existing = find(a->name())) return existing;
  byName_[a->name()] = a;
  order_.push_back(a);
  return a.get();
}

// Pointers handed out by find() dangle after this unless someone else shares ownership of the
// asset.
void AssetDatabase::clear() {
  byName_.clear();
  order_.clear();
}

namespace {
struct Doc {
  std::string file;
  json root;
  std::string stem;
};

// Accepts a single asset, a list, or either under an "assets" key. The path locates the entry in
// messages: the third item of a wrapped list is /assets/2, and a lone root object has an empty
// path.
void collect(const Doc& d, std::vector<std::pair<std::string, const json*>>& out, std::vector<std::string>& errors) {
  auto err = [&](const std::string& p, const std::string& m) {
    std::string t = d.file + ": " + p + ": " + m;
    log::error("{}", t);
    errors.push_back(t);
  };
  const json* list = &d.root;
  std::string base;
  if (d.root.is_object() && d.root.contains("assets")) { list = &d.root["assets"]; base = "/assets"; }
  if (list->is_object()) { out.push_back({base, list}); return; }
  if (!list->is_array()) { err(base.empty() ? "/" : base, "expected an asset object or a list of them"); return; }
  for (size_t i = 0; i < list->size(); ++i) out.push_back({base + "/" + std::to_string(i), &(*list)[i]});
}
}  // namespace

static int loadDocs(AssetDatabase& db, std::vector<Doc>& docs, std::vector<std::string>& errors) {
  const size_t errorsBefore = errors.size();
  auto& reg = TypeRegistry::instance();
  // Points into docs, whose elements must stay put until the last pass.
  struct Item { const Doc* doc; std::string path; const json* j; std::shared_ptr<Asset> asset; };
  std::vector<Item> items;
  // Pass 1: create every asset, so references between them resolve whatever the file order.
  for (auto& d : docs) {
    std::vector<std::pair<std::string, const json*>> entries;
    collect(d, entries, errors);
    for (auto& [path, j] : entries) {
      LoadContext ctx;
      ctx.file = d.file;
      ctx.errors = &errors;
      if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
        ctx.error(path, "an asset needs a \"type\"");
        continue;
      }
      std::string type = (*j)["type"].get<std::string>();
      const TypeInfo* t = reg.find(type);
      if (!t) { ctx.error(path + "/type", "unknown type '" + type + "'"); continue; }
      // This kind check is what makes the static_pointer_cast below valid.
      if (t->kind != TypeInfo::Kind::Asset || !t->create) { ctx.error(path + "/type", "'" + type + "' is not a data asset type"); continue; }
      // The file name serves when no name is given, so a list in potion.json can hold one unnamed
      // asset; a second one collides below.
      std::string name = d.stem;
      if (j->contains("name")) {
        if ((*j)["name"].is_string() && !(*j)["name"].get<std::string>().empty()) name = (*j)["name"].get<std::string>();
        else { ctx.error(path + "/name", "expected a text, found " + detail::describe((*j)["name"])); continue; }
      }
      // Tested against earlier loads too. It also ensures that add() stores obj itself and does
      // not return an older asset.
      if (db.find(name)) { ctx.error(path + "/name", "a second asset named '" + name + "'"); continue; }
      auto obj = std::static_pointer_cast<Asset>(t->create());
      obj->setName(name);
      db.add(obj);
      items.push_back({&d, path, j, obj});
    }
  }
  // Pass 2: fields.
  for (auto& it : items) {
    LoadContext ctx;
    ctx.file = it.doc->file;
    ctx.errors = &errors;
    ctx.assets = &db;
    const TypeInfo* t = reg.typeOf(*it.asset);
    for (auto f = it.j->begin(); f != it.j->end(); ++f) {
      if (f.key() == "type" || f.key() == "name") continue;
      const FieldInfo* fi = reg.findField(*t, f.key());
      if (!fi) { ctx.error(it.path + "/" + f.key(), "type " + t->name + " has no field '" + f.key() + "'"); continue; }
      // A refused field keeps the value it had after creation; the other fields still load.
      if (!checkFieldRange(*fi, f.value(), ctx, it.path + "/" + f.key())) continue;
      try {
        fi->read(*it.asset, f.value(), ctx, it.path + "/" + f.key());
      } catch (const std::exception& e) {
        ctx.error(it.path + "/" + f.key(), std::string("load failed: ") + e.what());
      }
    }
  }
  // Pass 3: every asset is complete.
  for (auto& it : items) {
    try {
      // Runs also for assets that had field errors.
      it.asset->onLoaded();
    } catch (const std::exception& e) {
      LoadContext ctx;
      ctx.file = it.doc->file;
      ctx.errors = &errors;
      ctx.error(it.path, std::string("onLoaded failed: ") + e.what());
    }
  }
  return static_cast<int>(errors.size() - errorsBefore);
}

namespace {
void report(std::vector<std::string>& errors, const std::string& text) {
  log::error("{}", text);
  errors.push_back(text);
}

// "assets/x.json" for a file under the content root; the full path otherwise.
std::string contentName(const fs::path& f, const fs::path& contentRoot) {
  std::error_code ec;
  fs::path rel = fs::relative(f, contentRoot, ec);
  // A file outside the root, such as ../shared/x.json, starts with ".." and gets its full path.
  if (ec || rel.empty() || *rel.begin() == "..") return f.string();
  return rel.generic_string();
}
}  // namespace

int AssetDatabase::loadFolder(const fs::path& folder, const fs::path& contentRoot) {
  return loadFolder(folder, contentRoot, nullptr);
}

int AssetDatabase::loadFolder(const fs::path& folder, const fs::path& contentRoot, std::vector<std::string>* errorsOut) {
  std::vector<std::string> errors;
  std::vector<Doc> docs;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    report(errors, "Asset folder " + folder.string() + " does not exist");
  } else {
    std::vector<fs::path> files;
    // With an error code the walk ends at the first failure instead of throwing; files found until
    // then still load.
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) report(errors, "Cannot list the asset folder " + folder.string() + ": " + ec.message());
    // Directory order is unspecified. Sorting fixes the creation order and which duplicate wins:
    // a.json beats b.json.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
      Doc d;
      d.file = contentName(f, contentRoot);
      d.stem = f.stem().string();
      std::string text;
      if (!readTextFile(f, text)) { report(errors, d.file + ": /: cannot be read"); continue; }
      std::string why;
      if (!parseJson(text, d.root, why)) {
        report(errors, d.file + ": /: " + why);
        continue;
      }
      docs.push_back(std::move(d));
    }
    // One call for the whole folder, so references between files resolve.
    loadDocs(*this, docs, errors);
  }
  if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
  return static_cast<int>(errors.size());
}

int AssetDatabase::loadDocument(const std::string& file, const std::string& text) {
  return loadDocument(file, text, nullptr);
}

int AssetDatabase::loadDocument(const std::string& file, const std::string& text, std::vector<std::string>* errorsOut) {
  std::vector<std::string> errors;
  std::vector<Doc> docs(1);
  docs[0].file = file;
  // The file need not exist on disk; its name labels errors and gives the default asset name.
  docs[0].stem = fs::path(file).stem().string();
  std::string why;
  if (!parseJson(text, docs[0].root, why)) {
    report(errors, file + ": /: " + why);
  } else {
    try {
      loadDocs(*this, docs, errors);
    } catch (const std::exception& e) {
      // An exception that escapes the handlers inside loadDocs() becomes one more error.
      report(errors, file + ": /: load failed: " + e.what());
    }
  }
  if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
  return static_cast<int>(errors.size());
}

}  // namespace dl
