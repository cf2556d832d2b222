#pragma once
// State of one document being loaded: where errors are reported ("file: /json/path: message") and how
// references are resolved. Entity references resolve after the whole document's entities exist.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dl {

class AssetDatabase;
class SceneLoader;
class Entity;
class Scene;

struct LoadContext {
  std::string file;                 // content-relative, for messages
  AssetDatabase* assets = nullptr;
  SceneLoader* scenes = nullptr;  // templates named in fields
  Scene* scene = nullptr;           // scene documents: absolute paths start at its roots
  Entity* documentRoot = nullptr;   // template documents: paths start at the template's root
  Entity* self = nullptr;           // the entity whose fields are read ("./Child" is relative to it)
  std::vector<std::string>* errors = nullptr;
  std::vector<std::function<void()>>* deferred = nullptr;
  // The template root's name as written in the template: its references keep working after the scene
  // renames the copy. Empty: documentRoot->name().
  std::string documentRootName;
  // Storage that deferred resolutions may still write into (a list replaced by an override); freed
  // with the document.
  std::vector<std::shared_ptr<void>>* keepAlive = nullptr;
  // The templates being built around this entity, outermost first (cycle detection).
  std::vector<std::string>* templateChain = nullptr;

  void error(const std::string& jsonPath, const std::string& message) const;
  // Runs `fn` once every entity of the document exists (at once when there is no deferral list).
  void later(std::function<void()> fn) const;
  // Keeps `p` alive until the document's deferred resolutions have run.
  void retain(std::shared_ptr<void> p) const;
  // "Root/Child", "./Child", "../Sibling", "." (self); nullptr when not found (no error reported here).
  Entity* resolveEntity(const std::string& path) const;
};

}  // namespace dl
