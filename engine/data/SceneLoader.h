#pragma once
// Entity templates (content/templates/<name>.json) and scenes (content/scenes/<name>.json) as JSON.
//
// Entity: {"name", "tag", "layer" (name or index), "active", "position": [x,y,z], "rotation": degrees,
//          "scale": n or [x,y,z], "components": [{"type": "X", "enabled": true, ...fields}],
//          "children": [...], "keepAcrossLoads": true,
//          "template": "Name", "overrides": {"Type": {...fields}, "Child/Path:Type": {...}}}
// References written inside a template resolve inside each copy ("Root/Child" by the template root's
// own name, even when the scene renames the copy). In overrides, "./X" and "." start at the entity of
// the overridden component.
// Scene:  {"entities": [...]}.   Template: one entity object (its root).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Systems.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonValue.h"

namespace dl {

class Engine;

class SceneLoader : public SceneSource {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Scenes;
  // Loads with the assets of `engine` (the engine makes its own: engine.system<SceneLoader>()).
  explicit SceneLoader(Engine& engine) : engine_(&engine) {}

  void setContentRoot(const std::filesystem::path& root);
  const std::filesystem::path& contentRoot() const { return root_; }
  void setLayerNames(std::vector<std::string> names) { layers_ = std::move(names); }
  int layerIndex(const std::string& name) const;

  bool hasScene(const std::string& name) const override;
  bool build(const std::string& name, Scene& scene) override;
  // Builds from a document given as text (tests); errors go to `errors` when given.
  bool buildFromText(const std::string& file, const std::string& text, Scene& scene,
                     std::vector<std::string>* errors = nullptr);

  bool hasTemplate(const std::string& name) const;
  // The template's file relative to the content root ("templates/enemies/Dotsu.json"), for messages.
  std::string templateFile(const std::string& name) const;
  // Builds a detached copy of a template (fields set, references inside it resolved).
  Entity* buildTemplate(const std::string& name, Scene& scene, Entity* parent,
                        std::vector<std::string>* errors = nullptr);
  // Registers a template from text (tests, tools).
  void addTemplateText(const std::string& name, const std::string& text);

  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;

  // Told of every template copy as it is built (its root and the template's name), inner templates
  // first; for tools that show where entities came from (the app's --describe).
  std::function<void(Entity&, const std::string& templateName)> onTemplateCopy;

 private:
  Engine* engine_;
  const nlohmann::json* templateJson(const std::string& name, std::string* error);
  void buildDocument(const std::string& text, Scene& scene, LoadContext& ctx);
  Entity* buildEntity(const nlohmann::json& j, Scene& scene, Entity* parent, LoadContext& ctx,
                      const std::string& path, int depth);
  void readComponents(Entity& e, const nlohmann::json& list, LoadContext& ctx, const std::string& path);
  void applyOverrides(Entity& root, const nlohmann::json& ov, LoadContext& ctx, const std::string& path);
  void readFields(Object& o, const std::string& typeName, const nlohmann::json& j, LoadContext& ctx,
                  const std::string& path, const std::vector<std::string>& skip);

  std::filesystem::path root_ = "content";
  std::vector<std::string> layers_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> templateCache_;  // shared: json is incomplete here
  std::map<std::string, std::string> templateFiles_;
  const std::map<std::string, std::filesystem::path>& templatePaths() const;
  mutable std::unique_ptr<std::map<std::string, std::filesystem::path>> templatePaths_;
  std::map<std::string, std::string> templateErrors_;  // why a cached template is unusable
  // The last document read from each scene file, with its text: a scene loaded again (every retry of a
  // round) is parsed again only when its file changed.
  struct ParsedScene {
    std::string text;
    std::shared_ptr<const nlohmann::json> doc;
  };
  std::map<std::string, ParsedScene> sceneDocs_;
};

// Copies a template into the world: a child of `parent` (or a root of `scene`, or of the last open
// scene), at a world position and rotation, with its hooks run. nullptr (logged) when it fails.
Entity* instantiate(const TemplateRef& t, Vec3 position, float rotation, Entity* parent = nullptr,
                    Scene* scene = nullptr);
Entity* instantiate(const std::string& templateName, Vec3 position, float rotation, Entity* parent = nullptr,
                    Scene* scene = nullptr);

}  // namespace dl
