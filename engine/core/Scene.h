#pragma once
// A scene: a named set of entities loaded from content/scenes. Entities of a scene go with it when it
// is unloaded, unless they were kept alive across scene loads (moved to the engine's persistent scene).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.h"

namespace dl {

class Engine;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  // Root entities in creation order.
  std::vector<Entity*> roots() const;
  const std::vector<std::shared_ptr<Entity>>& entities() const { return entities_; }
  Entity* find(const std::string& path) const;  // "Root/Child"
  // The engine that opened the scene; nullptr for a scratch scene outside any engine (tools).
  Engine* engine() const { return engine_; }

  // Creates a detached entity owned by this scene; it joins the lifecycle when Engine::place() is called.
  Entity* createEntity(const std::string& name, Entity* parent = nullptr);

 private:
  friend class Engine;
  friend class Entity;
  // Moves the ownership of `root` and its subtree into `to` (reparenting across scenes, keeping alive).
  static void adopt(Scene& to, Entity& root);
  std::string name_;
  Engine* engine_ = nullptr;
  int buildIndex_ = -1;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::shared_ptr<Entity>> entities_;
};

// Answer of a scene lookup: the name is empty when no open scene has the asked name.
struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  bool isLoaded = false;
  bool valid() const { return !name.empty(); }
};

// An asynchronous scene operation: progress from 0 to 1 and a done flag.
struct AsyncOperation {
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  std::string sceneName;
};

// Builds a scene's entities from data; the data layer provides the real one.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool hasScene(const std::string& name) const = 0;
  // Fills `scene` with detached entities (fields set); returns false on a load error (already logged).
  virtual bool build(const std::string& name, Scene& scene) = 0;
};

}  // namespace dl
