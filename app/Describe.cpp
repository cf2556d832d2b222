/*
 * Prints one scene as text: the tree of its entities, with the field values that differ from the
 * type's defaults, then the calls its callback lists make. describeScene loads the assets, builds
 * a scratch Scene and hands its roots to a Describer. The tree walk prints each component and at
 * the same time files its channels and bound lists in the Describer, so wiring() must run after
 * all roots have been walked.
 */
#include "engine/core/Engine.h"
#include "app/Describe.h"

#include <charconv>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectFile.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TextFile.h"
#include "engine/data/TypeRegistry.h"

namespace dl::app {
namespace {
using json = nlohmann::json;

constexpr size_t kMaxValueText = 96;  // long values (point lists, tables) are cut, with their size

// Fields are mostly floats: printed at float precision (0.22, not 0.2199999988079071).
void append(std::string& s, const json& v) {
  // Narrowing to float first makes to_chars give the shortest digits that read back as that same
  // float. It writes no terminating zero, so res.ptr marks the end.
  if (v.is_number_float()) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.get<double>()));
    s.append(buf, res.ptr);
  } else if (v.is_array()) {
    s += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) s += ',';
      append(s, v[i]);
    }
    s += ']';
  } else if (v.is_object()) {
    s += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) s += ',';
      first = false;
      s += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace) + ':';
      append(s, it.value());
    }
    s += '}';
  } else {
    // With the replace handler, invalid UTF-8 in a string comes out as a replacement character;
    // the default handler would throw.
    s += v.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

// The size in brackets is that of the whole value, not of the part cut off. An array of 40 numbers
// whose text runs to 300 characters gives the first 96 and then "... (40 items)"; a value that is
// no array would end in "... (300 characters)".
std::string text(const json& v) {
  std::string s;
  append(s, v);
  if (s.size() <= kMaxValueText) return s;
  std::string size = v.is_array() ? std::to_string(v.size()) + " items" : std::to_string(s.size()) + " characters";
  return s.substr(0, kMaxValueText) + "... (" + size + ")";
}

// An empty array does not count and goes on to the default comparison like a plain field. callText
// reads "method" unchecked, so a value must pass this test before it is stored in List::calls.
bool isBoundList(const json& v) {
  if (!v.is_array() || v.empty()) return false;
  for (auto& c : v)
    if (!c.is_object() || !c.contains("method")) return false;
  return true;
}

// Target "Door", method "Open" and arg 3 give "Door.Open(3)". A dynamic call hides any stored arg.
std::string callText(const json& c) {
  std::string s = c.value("target", std::string("(missing target)")) + "." + c["method"].get<std::string>() + "(";
  if (c.value("dynamic", false)) s += "dynamic";
  else if (c.contains("arg")) s += text(c["arg"]);
  return s + ")";
}

struct Describer {
  const ProjectSettings& project;
  std::ostream& out;
  std::map<const Entity*, std::vector<std::string>> templates;  // inner template first
  std::map<std::string, std::shared_ptr<Object>> defaults;

  struct List {
    std::string owner;  // Path:Type.field
    json calls;
  };
  struct Channel {
    std::vector<List> heardBy;            // listeners: what they run
    std::vector<std::string> usedBy;      // other components naming it (raisers)
  };
  std::map<std::string, Channel> channels;
  std::vector<List> lists;

  // Makes one default object per type name, owned by the map. A type without a create function
  // gets a stored null, and component() then prints all its plain fields, having nothing to
  // compare them with.
  const Object* defaultOf(const TypeInfo& t) {
    auto it = defaults.find(t.name);
    if (it == defaults.end()) it = defaults.emplace(t.name, t.create ? t.create() : nullptr).first;
    return it->second.get();
  }

  std::string layerName(int layer) const {
    if (layer >= 0 && layer < static_cast<int>(project.layers.size())) return project.layers[layer];
    return std::to_string(layer);
  }

  void entity(const Entity& e, int depth) {
    std::string pad(2 * depth + 2, ' ');
    out << pad << e.name();
    if (auto it = templates.find(&e); it != templates.end()) {
      const auto& chain = it->second;
      out << "  [template " << chain.back();
      // Stored inner first, printed outermost first: {A, B, C} gives "C <- B <- A". The test
      // lowers i before the body runs, so the unsigned index goes from size - 2 down to 0 and its
      // wrapped value is never used.
      for (size_t i = chain.size() - 1; i-- > 0;) out << " <- " << chain[i];
      out << "]";
    }
    if (e.tag() != "Untagged") out << "  tag=" << e.tag();
    if (e.layer() != 0) out << "  layer=" << layerName(e.layer());
    if (!e.activeSelf()) out << "  inactive";
    Vec3 p = e.localPosition(), s = e.localScale();
    if (p.x != 0 || p.y != 0 || p.z != 0) out << "  position=" << text(json::array({p.x, p.y, p.z}));
    if (e.localRotation() != 0) out << "  rotation=" << e.localRotation();
    if (s.x != 1 || s.y != 1 || s.z != 1) out << "  scale=" << text(json::array({s.x, s.y, s.z}));
    out << "\n";
    for (auto& c : e.components()) component(e, *c, pad + "  ");
    for (const Entity* ch : e.children()) entity(*ch, depth + 1);
  }

  void component(const Entity& e, const Component& c, const std::string& pad) {
    auto& reg = TypeRegistry::instance();
    const TypeInfo* t = reg.typeOf(c);
    std::string typeName = t ? t->name : std::string("(unregistered)");
    // Several components of one type on an entity (listeners, mostly) are told apart by their place
    // among those of that type, counted from 1: "Round:EventObjectListener#2".
    int same = 0, place = 0;
    for (auto& other : e.components()) {
      if (reg.typeOf(*other) != t) continue;
      ++same;
      if (other.get() == &c) place = same;
    }
    if (same > 1) typeName += "#" + std::to_string(place);
    std::string owner = e.path() + ":" + typeName;
    out << pad << typeName << (c.enabled() ? "" : "  (disabled)") << "\n";
    if (!t) return;
    const Object* def = defaultOf(*t);
    std::vector<std::string> channelsNamed;
    std::vector<List> ownLists;
    for (const FieldInfo* f : reg.allFields(*t)) {
      json v = f->write(c);
      // Set aside before the default comparison, so a non-empty list is shown even when it equals
      // the default.
      if (isBoundList(v)) {
        ownLists.push_back({owner + "." + f->name, v});
        out << pad << "  " << f->name << ": " << v.size() << (v.size() == 1 ? " call" : " calls") << " (wiring below)\n";
        continue;
      }
      // The text after the @ is looked up as an asset, and one whose call count is not negative is
      // taken as a channel. The field still goes on to the comparison below.
      if (v.is_string() && v.get_ref<const std::string&>().size() > 1 && v.get_ref<const std::string&>()[0] == '@') {
        const Asset* a = Engine::current().system<AssetDatabase>().find(v.get<std::string>().substr(1));
        if (a && a->reportCallCount() >= 0) channelsNamed.push_back(v.get<std::string>());
      }
      if (def && v == f->write(*def)) continue;
      out << pad << "  " << f->name << " = " << text(v) << "\n";
    }
    // Listeners are the components a channel raises ("Raise"): their lists run when it is called.
    // Any other component naming a channel calls it or watches it in code.
    bool listener = !channelsNamed.empty() && reg.findMethod(*t, "Raise");
    // channels[ch] creates the entry on first use, so a channel that nothing listens to still
    // appears in the wiring. A listener naming two channels has its lists filed under both.
    for (auto& ch : channelsNamed) {
      if (listener) channels[ch].heardBy.insert(channels[ch].heardBy.end(), ownLists.begin(), ownLists.end());
      else channels[ch].usedBy.push_back(owner);
    }
    if (!listener) lists.insert(lists.end(), ownLists.begin(), ownLists.end());
  }

  void wiring() {
    out << "Channels (" << channels.size() << "): channel -> listeners and what they run\n";
    for (auto& [name, ch] : channels) {
      out << "  " << name << "\n";
      for (auto& l : ch.heardBy) {
        out << "    heard by " << l.owner << "\n";
        for (auto& c : l.calls) out << "      -> " << callText(c) << "\n";
      }
      for (auto& u : ch.usedBy) out << "    used by " << u << "\n";
    }
    out << "Callback lists (" << lists.size() << "): list -> target.method(argument)\n";
    for (auto& l : lists) {
      out << "  " << l.owner << "\n";
      for (auto& c : l.calls) out << "    -> " << callText(c) << "\n";
    }
  }
};

}  // namespace

bool describeScene(const std::filesystem::path& content, const std::string& scene, std::ostream& out) {
  ProjectSettings project;
  ProjectFileResult pr = readProjectFile(content, project);
  if (!pr.ok()) {
    for (auto& e : pr.errors) log::error("{}", e);
    return false;
  }
  auto& loader = Engine::current().system<SceneLoader>();
  loader.setContentRoot(content);
  loader.setLayerNames(project.layers);
  if (!loader.hasScene(scene)) {
    log::error("No scene '{}' (no file scenes/{}.json in {})", scene, scene, content.string());
    return false;
  }
  std::string file = "scenes/" + scene + ".json";
  std::string doc;
  if (!readTextFile(content / file, doc)) {
    log::error("Cannot read {}", (content / file).string());
    return false;
  }
  Engine::current().system<AssetDatabase>().clear();
  Engine::current().system<AssetDatabase>().loadFolder(content / "assets", content);

  Describer d{project, out, {}, {}, {}, {}};
  // The callback refers to the local d, so it is taken off the loader right after the build; a
  // later build would otherwise reach an object that is gone.
  loader.onTemplateCopy = [&d](Entity& e, const std::string& name) { d.templates[&e].push_back(name); };
  Scene scratch(scene, -1);
  std::vector<std::string> errors;
  // Build errors do not fail the call: they are printed below the heading, and the result is still
  // true.
  loader.buildFromText(file, doc, scratch, &errors);
  loader.onTemplateCopy = nullptr;

  out << "Scene " << scene << " (" << file << "): " << scratch.entities().size() << " entities\n";
  for (auto& e : errors) out << "  load error: " << e << "\n";
  out << "Entities (tree; [template] = copied from; fields that differ from the type's defaults)\n";
  for (const Entity* root : scratch.roots()) d.entity(*root, 0);
  d.wiring();
  Engine::current().system<AssetDatabase>().clear();
  return true;
}

}  // namespace dl::app
