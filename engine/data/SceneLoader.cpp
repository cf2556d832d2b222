/*
 * Builds entities from scene and template JSON, and keeps parsed documents so that repeated loads
 * and copies skip the parsing. Both kinds of document go through buildEntity, which recurses into
 * children and nested templates, adds components and fills their fields by way of the type
 * registry. References found on the way are queued in the LoadContext and run once the entities
 * exist. Most faults are reported with their JSON path and the build goes on, so a result may be
 * incomplete although an entity was returned.
 */
#include "engine/data/SceneLoader.h"
#include "engine/data/TextFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/data/JsonText.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
// The depth starts at 0 and grows by one with each template inside a template; children do not add
// to it. The check is depth > 16, so 17 templates may nest.
constexpr int kMaxTemplateDepth = 16;
// Far deeper than any real hierarchy; each level costs stack in the recursive build.
constexpr int kMaxEntityDepth = 64;

// The templates being built, outermost first: a template met again inside itself is a cycle.
struct TemplateChainEntry {
  std::vector<std::string>& chain;
  // Entry and exit are tied to the object's lifetime, so the name is removed on early returns and
  // exceptions too. The chain must outlive this object.
  TemplateChainEntry(std::vector<std::string>& c, const std::string& name) : chain(c) { chain.push_back(name); }
  ~TemplateChainEntry() { chain.pop_back(); }
};

void runDeferred(std::vector<std::function<void()>>& d) {
  for (size_t i = 0; i < d.size(); ++i) d[i]();  // may grow while running
  d.clear();
}
}  // namespace

// Everything cached belongs to the old root, so all of it is dropped, including templates added as
// text. Pointers handed out by templateJson must not be used after this.
void SceneLoader::setContentRoot(const fs::path& root) {
  root_ = root;
  templateCache_.clear();
  templateFiles_.clear();
  templateErrors_.clear();
  sceneDocs_.clear();
  templatePaths_.reset();
}

// Every template file under templates/ by name, read once per content root: spawning looks templates
// up by name all round long and must not walk the folder each time.
const std::map<std::string, fs::path>& SceneLoader::templatePaths() const {
  // A null pointer means not indexed yet, while an empty map means indexed with nothing found, so
  // an empty folder is not walked again.
  if (!templatePaths_) {
    templatePaths_ = std::make_unique<std::map<std::string, fs::path>>();
    // With an error code a missing templates folder gives an empty index instead of an exception.
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(root_ / "templates", ec)) {
      if (e.path().extension() != ".json") continue;
      // emplace keeps the first entry of a name. With templates/props/Door.json and
      // templates/Door.json, the latter ends up in the index whichever is met first.
      auto [it, fresh] = templatePaths_->emplace(e.path().stem().string(), e.path());
      // Two files of one name: the one directly in templates/ wins, as a direct lookup would find it.
      if (!fresh && e.path().parent_path() == root_ / "templates") it->second = e.path();
    }
  }
  return *templatePaths_;
}

// The index in the list is the layer number. Returns -1 for an unknown name, and the first match
// if a name occurs twice.
int SceneLoader::layerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

bool SceneLoader::hasScene(const std::string& name) const {
  // Empty names and names with '/' or ".." are refused before the disk is touched, so only files
  // directly in scenes/ are found.
  std::error_code ec;
  return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
         fs::is_regular_file(root_ / "scenes" / (name + ".json"), ec);
}

std::vector<std::string> SceneLoader::sceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // build.json is left out of the list of scenes.
  for (auto& e : fs::directory_iterator(root_ / "scenes", ec))
    if (e.path().extension() == ".json" && e.path().stem() != "build") out.push_back(e.path().stem().string());
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> SceneLoader::templateNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // Walks the folder afresh instead of using the index, so files added since the index was made
  // are listed too.
  for (auto& e : fs::recursive_directory_iterator(root_ / "templates", ec))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  // An empty path marks a template added as text, which may have no file. Templates loaded from
  // disk have a path here and are skipped, as the folder walk covers them.
  for (auto& [n, t] : templateFiles_)
    if (t.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

// The file is read on every call; buildDocument compares the text with its cached copy and parses
// again only when it differs.
bool SceneLoader::build(const std::string& name, Scene& scene) {
  std::string text;
  fs::path p = root_ / "scenes" / (name + ".json");
  if (!readTextFile(p, text)) {
    log::error("Cannot read scene file {}", p.string());
    return false;
  }
  return buildFromText("scenes/" + name + ".json", text, scene);
}

bool SceneLoader::buildFromText(const std::string& file, const std::string& text, Scene& scene,
                                std::vector<std::string>* errorsOut) {
  // The context holds pointers to these locals, so the queued functions have to run before this
  // function returns.
  std::vector<std::string> errors;
  std::vector<std::function<void()>> deferred;
  std::vector<std::shared_ptr<void>> keepAlive;
  std::vector<std::string> chain;
  LoadContext ctx;
  ctx.file = file;
  ctx.templateChain = &chain;
  ctx.assets = &engine_->system<AssetDatabase>();
  ctx.scenes = this;
  ctx.scene = &scene;
  ctx.errors = &errors;
  ctx.deferred = &deferred;
  ctx.keepAlive = &keepAlive;
  try {
    buildDocument(text, scene, ctx);
  } catch (const std::exception& e) {
    // Codecs check types before reading; this is the last line of defence against bad data.
    ctx.error("/", std::string("load failed: ") + e.what());
  }
  if (errorsOut) *errorsOut = errors;
  // False after any error, even one that did not stop the build; entities made so far stay in the
  // scene.
  return errors.empty();
}

void SceneLoader::buildDocument(const std::string& text, Scene& scene, LoadContext& ctx) {
  std::vector<std::function<void()>>& deferred = *ctx.deferred;
  // operator[] adds an empty entry for a new file, which is why the test below looks at doc and
  // why a failed parse has to erase the entry.
  ParsedScene& cached = sceneDocs_[ctx.file];
  if (!cached.doc || cached.text != text) {
    // Parsed into a new object instead of over the old one, so a build that still holds the
    // earlier document is not disturbed.
    auto parsed = std::make_shared<json>();
    std::string why;
    if (!parseJson(text, *parsed, why)) {
      // This also drops the last good document of the file. cached refers into the erased entry
      // and must not be used after this.
      sceneDocs_.erase(ctx.file);
      ctx.error("/", why);
      return;
    }
    cached.text = text;
    cached.doc = std::move(parsed);
  }
  const std::shared_ptr<const json> keep = cached.doc;  // the entities' build may load other scenes
  const json& doc = *keep;
  // The order matters: doc["entities"] on a const document needs an object in which the key
  // exists.
  if (!doc.is_object() || !doc.contains("entities") || !doc["entities"].is_array()) {
    ctx.error("/", "a scene needs an \"entities\" list");
    return;
  }
  // An unknown key is reported but does not stop the build.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "entities" && it.key() != "description") ctx.error("/" + it.key(), "unknown key");
  const json& list = doc["entities"];
  for (size_t i = 0; i < list.size(); ++i) buildEntity(list[i], scene, nullptr, ctx, "/entities/" + std::to_string(i), 0);
  // Runs only after the whole list is built, so a field in the first entity may refer to the last
  // one.
  runDeferred(deferred);
}

// Gives the file name used in error messages, not a path to open. A template indexed in a
// subfolder gives for example "templates/props/Door.json"; one added as text or not found gives
// "templates/<name>.json".
std::string SceneLoader::templateFile(const std::string& name) const {
  if (auto t = templateFiles_.find(name); t != templateFiles_.end() && t->second.empty()) return "templates/" + name + ".json";
  if (name.find("..") == std::string::npos)
    if (auto found = templatePaths().find(name); found != templatePaths().end())
      return found->second.lexically_relative(root_).generic_string();
  return "templates/" + name + ".json";
}

bool SceneLoader::hasTemplate(const std::string& name) const {
  // Covers templates added as text and those already loaded from disk, neither of which needs a
  // look at the folder.
  if (templateFiles_.count(name)) return true;
  std::error_code ec;
  if (name.empty() || name.find("..") != std::string::npos) return false;
  if (templatePaths().count(name)) return true;
  // A file added since the index was made (tools writing content while the game runs).
  return fs::is_regular_file(root_ / "templates" / (name + ".json"), ec);
}

void SceneLoader::addTemplateText(const std::string& name, const std::string& text) {
  // The empty path is the mark that templateFile and templateNames use to recognise a template
  // added as text.
  templateFiles_[name] = "";
  // An error left from an earlier text of this name would otherwise outlive its replacement.
  templateErrors_.erase(name);
  {
    auto doc = std::make_shared<json>();
    std::string why;
    if (!parseJson(text, *doc, why)) {
      log::error("templates/{}.json: /: {}", name, why);
      templateErrors_[name] = "template '" + name + "' is " + why;
    }
    // Stored even if parsing failed: parseJson leaves the document null, and templateJson takes a
    // cached null as a broken template.
    templateCache_[name] = std::move(doc);
  }
}

// On failure the reason is written through error without a null check, so callers must pass a
// valid pointer. The returned document belongs to the cache and lasts until its entry is replaced
// or the content root changes.
const json* SceneLoader::templateJson(const std::string& name, std::string* error) {
  auto it = templateCache_.find(name);
  if (it != templateCache_.end()) {
    if (!it->second->is_null()) return it->second.get();
    // Known to be broken: say why every time it is asked for, not only the first.
    auto why = templateErrors_.find(name);
    *error = why != templateErrors_.end() ? why->second : "template '" + name + "' cannot be read";
    return nullptr;
  }
  // The direct path is the fallback for a file created after the index was made.
  fs::path p = root_ / "templates" / (name + ".json");
  if (auto found = templatePaths().find(name); found != templatePaths().end()) p = found->second;
  std::string text;
  // This failure is not cached, so a file that appears later is found on the next request.
  if (name.find("..") != std::string::npos || !readTextFile(p, text)) {
    *error = "unknown template '" + name + "'";
    return nullptr;
  }
  auto doc = std::make_shared<json>();
  std::string why;
  if (!parseJson(text, *doc, why)) {
    *error = "template '" + name + "' is " + why;
    // The null document is cached with its message, so a broken file is not read and parsed again
    // for each copy.
    templateCache_[name] = std::move(doc);
    templateErrors_[name] = *error;
    return nullptr;
  }
  templateCache_[name] = std::move(doc);
  templateFiles_[name] = p.string();
  return templateCache_[name].get();
}

Entity* SceneLoader::buildTemplate(const std::string& name, Scene& scene, Entity* parent,
                                   std::vector<std::string>* errorsOut) {
  std::vector<std::string> errors;
  std::vector<std::function<void()>> deferred;
  std::vector<std::shared_ptr<void>> keepAlive;
  std::vector<std::string> chain;
  LoadContext ctx;
  ctx.file = templateFile(name);
  ctx.templateChain = &chain;
  ctx.assets = &engine_->system<AssetDatabase>();
  ctx.scenes = this;
  ctx.scene = &scene;
  ctx.errors = &errors;
  ctx.deferred = &deferred;
  ctx.keepAlive = &keepAlive;
  // The name is wrapped as {"template": name}, so a direct copy passes through the same cycle
  // check, depth check and error reports as a template named in a document. The double braces are
  // needed: with single ones the library would build an array of two texts.
  json ref = {{"template", name}};
  Entity* e = nullptr;
  try {
    e = buildEntity(ref, scene, parent, ctx, "", 0);
    runDeferred(deferred);
  } catch (const std::exception& ex) {
    ctx.error("/", std::string("load failed: ") + ex.what());
  }
  // The errors are passed on separately because an entity can be returned with some of its fields
  // unread. Null means that the root itself could not be built.
  if (errorsOut) *errorsOut = errors;
  return e;
}

// Builds one entity and everything below it. Returns null when the node is not an object, nests
// too deep or its template cannot be built; other faults are reported and the remaining keys are
// still applied.
Entity* SceneLoader::buildEntity(const json& j, Scene& scene, Entity* parent, LoadContext& ctx,
                                 const std::string& path, int depth) {
  if (!j.is_object()) {
    ctx.error(path, "an entity must be an object");
    return nullptr;
  }
  static const std::vector<std::string> keys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                                "components", "children", "template", "overrides", "keepAcrossLoads"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) ctx.error(path + "/" + it.key(), "unknown key");

  // Counts real ancestors instead of JSON nesting, so levels that come from templates and from
  // children add up. A root has level 0 and the deepest entity allowed has level 63.
  int level = 0;
  for (Entity* p = parent; p; p = p->parent()) ++level;
  if (level >= kMaxEntityDepth) {
    ctx.error(path, "entities nest deeper than " + std::to_string(kMaxEntityDepth) + " levels");
    return nullptr;
  }

  Entity* e = nullptr;
  if (j.contains("template")) {
    if (!j["template"].is_string()) { ctx.error(path + "/template", "expected a template name"); return nullptr; }
    std::string tname = j["template"].get<std::string>();
    if (ctx.templateChain) {
      const auto& chain = *ctx.templateChain;
      // With A containing B and B containing A, the chain is A, B when A is met again, and the
      // message reads "template cycle: A -> B -> A".
      if (auto first = std::find(chain.begin(), chain.end(), tname); first != chain.end()) {
        std::string cycle;
        for (auto it = first; it != chain.end(); ++it) cycle += *it + " -> ";
        ctx.error(path + "/template", "template cycle: " + cycle + tname);
        return nullptr;
      }
    }
    if (depth > kMaxTemplateDepth) { ctx.error(path + "/template", "templates nest too deep"); return nullptr; }
    std::string err;
    const json* tj = templateJson(tname, &err);
    if (!tj) { ctx.error(path + "/template", err); return nullptr; }
    // The template's own references resolve inside the template, from its root.
    LoadContext tctx = ctx;
    tctx.file = templateFile(tname);
    // Clearing both the scene and the root tells the nested call that its first entity is the root
    // of a new template. The error list, deferral list and template chain stay shared, as the copy
    // holds the same pointers.
    tctx.scene = nullptr;
    tctx.documentRoot = nullptr;
    tctx.documentRootName.clear();
    // The name leaves the chain at the end of this block, so children added to this copy further
    // down may use the same template again.
    std::optional<TemplateChainEntry> inChain;
    if (ctx.templateChain) inChain.emplace(*ctx.templateChain, tname);
    // The path starts empty because errors inside the template are given relative to its own file.
    e = buildEntity(*tj, scene, parent, tctx, "", depth + 1);
    if (!e) return nullptr;
    // Called after the template's content is built but before this node's own name, fields,
    // children and overrides are applied.
    if (onTemplateCopy) onTemplateCopy(*e, tname);
  } else {
    e = scene.createEntity(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Entity", parent);
  }
  // True only for the first entity of a template, since both were cleared for it above; its
  // children inherit the root through the context passed to them.
  if (!ctx.documentRoot && !ctx.scene) {
    ctx.documentRoot = e;
    ctx.documentRootName = e->name();  // kept: the scene may rename this copy before references resolve
  }

  // A copy, because self differs for each entity and changing ctx would affect the siblings built
  // after this one.
  LoadContext here = ctx;
  here.self = e;
  if (j.contains("name")) {
    if (j["name"].is_string()) {
      e->setName(j["name"].get<std::string>());
      for (auto& c : e->components()) c->setName(e->name());  // components are named after their entity
    } else {
      ctx.error(path + "/name", "expected a text");
    }
  }
  if (j.contains("tag")) { if (j["tag"].is_string()) e->setTag(j["tag"].get<std::string>()); else ctx.error(path + "/tag", "expected a text"); }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    // The unsigned test refuses negative numbers and floats such as 3.0. Numbers from 0 to 31 are
    // taken directly, and texts are looked up among the layer names.
    if (l.is_number_unsigned() && l.get<uint64_t>() < 32) e->setLayer(int(l.get<uint64_t>()));
    else if (l.is_string() && layerIndex(l.get<std::string>()) >= 0) e->setLayer(layerIndex(l.get<std::string>()));
    else ctx.error(path + "/layer", "unknown layer " + detail::describe(l));
  }
  // From here on an absent key leaves the entity's value alone, which on a template copy is the
  // template's. A present key sets it, starting from a local default that the codec keeps if the
  // value is bad.
  if (j.contains("active")) { bool a = true; FieldCodec<bool>::read(a, j["active"], here, path + "/active"); e->setActive(a); }
  if (j.contains("position")) { Vec3 p; FieldCodec<Vec3>::read(p, j["position"], here, path + "/position"); e->setLocalPosition(p); }
  // Here a rotation is a single number, not the four-number form of a Quat field.
  if (j.contains("rotation")) { float r = 0; FieldCodec<float>::read(r, j["rotation"], here, path + "/rotation"); e->setLocalRotation(r); }
  if (j.contains("scale")) {
    Vec3 s{1, 1, 1};
    // One number scales all axes alike: 2 becomes {2, 2, 2}.
    if (j["scale"].is_number()) {
      float f = 1;
      if (detail::readFloat(f, j["scale"], here, path + "/scale")) s = {f, f, f};
    }
    else FieldCodec<Vec3>::read(s, j["scale"], here, path + "/scale");
    e->setLocalScale(s);
  }
  if (j.contains("components")) readComponents(*e, j["components"], here, path + "/components");
  // On a template copy these children are added to the ones the template made. The depth is passed
  // on unchanged because only templates count towards it.
  if (j.contains("children")) {
    if (!j["children"].is_array()) ctx.error(path + "/children", "expected a list of entities");
    else
      for (size_t i = 0; i < j["children"].size(); ++i)
        buildEntity(j["children"][i], scene, e, here, path + "/children/" + std::to_string(i), depth);
  }
  // Comes after components and children so that an override can reach any of them, including those
  // this node has just added.
  if (j.contains("overrides")) applyOverrides(*e, j["overrides"], here, path + "/overrides");
  if (j.contains("keepAcrossLoads")) {
    bool keep = false;
    FieldCodec<bool>::read(keep, j["keepAcrossLoads"], here, path + "/keepAcrossLoads");
    // Takes effect when the entity is placed (the engine defers it for detached entities).
    if (keep) engine_->keepAcrossLoads(*e);
  }
  return e;
}

void SceneLoader::readComponents(Entity& e, const json& list, LoadContext& ctx, const std::string& path) {
  if (!list.is_array()) { ctx.error(path, "expected a list of components"); return; }
  auto& reg = TypeRegistry::instance();
  for (size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    std::string p = path + "/" + std::to_string(i);
    // A faulty entry is reported and skipped, and the rest of the list is still read.
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) { ctx.error(p, "a component needs a \"type\""); continue; }
    std::string type = c["type"].get<std::string>();
    const TypeInfo* t = reg.find(type);
    if (!t) { ctx.error(p + "/type", "unknown type '" + type + "'"); continue; }
    if (t->kind != TypeInfo::Kind::Component || !t->create) { ctx.error(p + "/type", "'" + type + "' is not a component type"); continue; }
    // The static cast relies on the kind check above, since the registry also holds types that are
    // not components.
    auto obj = std::static_pointer_cast<Component>(t->create());
    obj->setName(e.name());
    Component* comp = e.addComponent(obj);
    if (c.contains("enabled")) {
      bool en = true;
      FieldCodec<bool>::read(en, c["enabled"], ctx, p + "/enabled");
      comp->setEnabled(en);
    }
    // "type" and "enabled" are skipped because they were handled above and would be reported as
    // unknown fields.
    readFields(*comp, type, c, ctx, p, {"type", "enabled"});
  }
}

void SceneLoader::readFields(Object& o, const std::string& typeName, const json& j, LoadContext& ctx,
                             const std::string& path, const std::vector<std::string>& skip) {
  auto& reg = TypeRegistry::instance();
  const TypeInfo* t = reg.find(typeName);
  if (!t) return;
  // Walks the JSON keys and not the type's fields, so fields that are not mentioned keep their
  // values. This lets the same function serve new components and overrides.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    const FieldInfo* f = reg.findField(*t, it.key());
    if (!f) { ctx.error(path + "/" + it.key(), "type " + typeName + " has no field '" + it.key() + "'"); continue; }
    // A value turned down by the range check is not read, so the field stays as it was.
    if (!checkFieldRange(*f, it.value(), ctx, path + "/" + it.key())) continue;
    f->read(o, it.value(), ctx, path + "/" + it.key());
  }
}

// Changes components that already exist below root and never adds one. Each key is handled on its
// own, so a bad one does not stop the others.
void SceneLoader::applyOverrides(Entity& root, const json& ov, LoadContext& ctx, const std::string& path) {
  if (!ov.is_object()) { ctx.error(path, "expected an object of \"Type\" or \"Child/Path:Type\" keys"); return; }
  auto& reg = TypeRegistry::instance();
  for (auto it = ov.begin(); it != ov.end(); ++it) {
    std::string p = path + "/" + it.key();
    auto [ep, type] = detail::splitComponentRef(it.key());
    // "Arm/Hand:Light" splits into the path "Arm/Hand" and the type "Light". A key without a path,
    // such as "Light", comes back as the path alone, so it is moved to the type and the target
    // becomes the root.
    if (type.empty()) { type = ep; ep = ""; }
    Entity* target = ep.empty() ? &root : root.findChild(ep);
    if (!target) { ctx.error(p, "no child '" + ep + "' in the template"); continue; }
    Component* c = detail::findComponentOn(target, type);
    if (!c) { ctx.error(p, "no component " + type + " there"); continue; }
    if (!it.value().is_object()) { ctx.error(p, "expected an object of fields"); continue; }
    const TypeInfo* t = reg.typeOf(*c);
    // Relative references in an override start at the overridden component's entity.
    LoadContext octx = ctx;
    octx.self = target;
    // Fields are looked up under the component's registered type, with the name from the key as
    // fallback when it has none.
    readFields(*c, t ? t->name : type, it.value(), octx, p, {"enabled"});
    if (it.value().contains("enabled")) {
      bool en = true;
      FieldCodec<bool>::read(en, it.value()["enabled"], octx, p + "/enabled");
      c->setEnabled(en);
    }
  }
}

// Without a scene argument the copy goes to the parent's scene, else to the last of the open
// scenes, else to the persistent scene. Returns null if the root cannot be built.
Entity* instantiate(const std::string& templateName, Vec3 position, float rotation, Entity* parent, Scene* scene) {
  Engine& engine = Engine::current();
  if (!scene) {
    if (parent) scene = parent->scene();
    else {
      auto open = engine.openScenes();
      scene = open.empty() ? &engine.persistentScene() : open.back();
    }
  }
  // These errors are not handed to the caller, but each was logged when it was reported. A copy
  // with faulty fields is still returned.
  std::vector<std::string> errors;
  Entity* e = engine.system<SceneLoader>().buildTemplate(templateName, *scene, nullptr, &errors);
  if (!e) {
    log::error("Cannot copy template '{}'", templateName);
    return nullptr;
  }
  // The parent is attached first, so position and rotation are set on the entity in its final
  // place in the hierarchy, and they replace those from the template. Placing comes last, when all
  // of this is settled.
  if (parent) e->setParent(parent, false);
  e->setPosition(position);
  e->setRotation(rotation);
  engine.place(*e);
  return e;
}

Entity* instantiate(const TemplateRef& t, Vec3 position, float rotation, Entity* parent, Scene* scene) {
  // Checked here so that an unset field gives a clear message instead of a failed lookup of an
  // empty name.
  if (!t.valid()) {
    log::error("Cannot copy an empty template reference");
    return nullptr;
  }
  return instantiate(t.name, position, rotation, parent, scene);
}

}  // namespace dl
