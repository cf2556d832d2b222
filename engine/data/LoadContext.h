#pragma once
// State of one document being loaded: where errors are reported ("file: /json/path: message") and how
// references are resolved. Entity references resolve after the whole document's entities exist.
#include <functional>
#include <string>
#include <vector>

namespace dl {

class AssetDatabase;
class Entity;
class Scene;

struct LoadContext {
  std::string file;                 // content-relative, for messages
  AssetDatabase* assets = nullptr;
  Scene* scene = nullptr;           // scene documents: absolute paths start at its roots
  Entity* documentRoot = nullptr;   // template documents: paths start at the template's root
  Entity* self = nullptr;           // the entity whose fields are read ("./Child" is relative to it)
  std::vector<std::string>* errors = nullptr;
  std::vector<std::function<void()>>* deferred = nullptr;

  void error(const std::string& jsonPath, const std::string& message) const;
  // Runs `fn` once every entity of the document exists (at once when there is no deferral list).
  void later(std::function<void()> fn) const;
  // "Root/Child", "./Child", "." (self); nullptr when not found (no error reported here).
  Entity* resolveEntity(const std::string& path) const;
};

}  // namespace dl
