#include "engine/data/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace fs = std::filesystem;

AssetDatabase& AssetDatabase::instance() {
  static AssetDatabase db;
  return db;
}

Asset* AssetDatabase::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

Asset* AssetDatabase::add(std::shared_ptr<Asset> a) {
  if (auto* existing = find(a->name())) return existing;
  byName_[a->name()] = a;
  order_.push_back(a);
  return a.get();
}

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

static int loadDocs(AssetDatabase& db, std::vector<Doc>& docs, std::map<std::string, std::shared_ptr<Asset>>& byName) {
  std::vector<std::string> errors;
  auto& reg = TypeRegistry::instance();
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
      if (t->kind != TypeInfo::Kind::Asset || !t->create) { ctx.error(path + "/type", "'" + type + "' is not a data asset type"); continue; }
      std::string name = j->contains("name") && (*j)["name"].is_string() ? (*j)["name"].get<std::string>() : d.stem;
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
      fi->read(*it.asset, f.value(), ctx, it.path + "/" + f.key());
    }
  }
  // Pass 3: every asset is complete.
  for (auto& it : items) it.asset->onLoaded();
  (void)byName;
  return static_cast<int>(errors.size());
}

int AssetDatabase::loadFolder(const fs::path& folder, const fs::path& contentRoot) {
  std::vector<Doc> docs;
  int readErrors = 0;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    log::error("Asset folder {} does not exist", folder.string());
    return 1;
  }
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    Doc d;
    d.file = fs::relative(f, contentRoot.parent_path(), ec).string();
    if (d.file.empty()) d.file = f.string();
    d.stem = f.stem().string();
    try {
      d.root = json::parse(ss.str());
    } catch (const std::exception& e) {
      log::error("{}: /: not valid JSON: {}", d.file, e.what());
      ++readErrors;
      continue;
    }
    docs.push_back(std::move(d));
  }
  return readErrors + loadDocs(*this, docs, byName_);
}

int AssetDatabase::loadDocument(const std::string& file, const std::string& text) {
  std::vector<Doc> docs(1);
  docs[0].file = file;
  docs[0].stem = fs::path(file).stem().string();
  try {
    docs[0].root = json::parse(text);
  } catch (const std::exception& e) {
    log::error("{}: /: not valid JSON: {}", file, e.what());
    return 1;
  }
  return loadDocs(*this, docs, byName_);
}

}  // namespace dl
