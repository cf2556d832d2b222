#pragma once
// The engine: open scenes, time, the frame loop, routines, the systems of a run and the modules that
// add their stages to the frame.
//
// Order within one frame (tested with a recording component, tests/engine/core). The core runs the
// hooks; the named stage slots are filled by modules (engine.addStage), in the order they were added:
//   1. stage Input                (the finger, scripted input, bots)
//   2. stage Ui                   (the user interface takes this frame's pointer)
//   3. first-run hooks            (onStart of components enabled since the last frame)
//   4. physics steps, while the scaled-time accumulator holds a fixed step; each step:
//        fixedUpdate hooks -> stage PhysicsStep (the world's step, then its buffered contact hooks)
//   5. every-frame hooks          (update)
//   6. routines resumed           (NextFrame, WaitSeconds, WaitRealSeconds, WaitUntil)
//   7. stage Tweens
//   8. stage Audio                (real time: fades go on while the game is paused)
//   9. after-frame hooks          (lateUpdate)
//  10. stage Render
//  11. end-of-frame routines      (EndOfFrame)
//  12. safe point: deferred destruction, then scene loads and unloads that were asked for
//
// Systems of a run (engine/core/Systems.h): the engine holds one of each in its slot, made at first
// use (engine.system<T>(), a component's engine().system<T>()); the app's boot asks for them in this
// order, so each exists before those that use it:
//   clock -> random numbers -> preferences store -> localization -> text resources -> assets ->
//   scene loader -> tweens -> audio device -> textures -> fonts -> render passes -> world renderers ->
//   cameras -> particle seeds -> user interface -> hit testing -> overlay text -> rewarded ads ->
//   the game's systems
// Teardown (~Engine), one fixed order whatever order they were made in:
//   1. every open scene, then the persistent one, with their entities' disable and destroy hooks
//      (they may still use any system and module)
//   2. the modules, in the reverse of the order they were added (their stages go with them)
//   3. the systems, in the reverse of the list above: the game's first, the clock last
//   4. the run's log tally
// The current engine (Engine::current(), for code without an entity at hand) is the one most recently
// made, run or loading a scene; when it is destroyed the one made before it (if still alive) is.
//
// Hooks are called in the order components were enabled. Components enabled during a frame take part
// from the next frame; destroyed ones stop taking part at once. A hook (or stage) that throws is
// logged with the entity's path (or the stage's name) and skipped: no exception leaves runFrame().
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Systems.h"
#include "engine/core/Time.h"

namespace dl {

class Engine;
namespace log {
struct Tally;
}

// The slots of the frame order (above) that modules fill with their own stages.
enum class Stage : uint8_t { Input, Ui, PhysicsStep, Tweens, Audio, Render };
inline constexpr int kStageCount = 6;

// A plug-in of the frame loop: added to an engine, it adds its stages there (attach) and hears of
// scenes going away. The engine owns its modules and drops them after every scene.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void attach(Engine&) {}
  virtual void onSceneUnloaded(Engine&, Scene&) {}
};

enum class LoadMode { Single, Additive };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();
  void makeCurrent();

  // --- systems of the run (see above); made at first use
  template <typename T> T& system() {
    auto& box = systems_[static_cast<int>(T::kSystemSlot)];
    if (!box) [[unlikely]] {
      if constexpr (std::is_constructible_v<T, Engine&>) box = std::make_unique<detail::SystemBoxOf<T>>(*this);
      else box = std::make_unique<detail::SystemBoxOf<T>>();
    }
    assert(*box->type == typeid(T) && "two system classes name the same slot");
    return static_cast<detail::SystemBoxOf<T>&>(*box).value;
  }
  // The system if it was made, else nullptr.
  template <typename T> T* findSystem() const {
    auto& box = systems_[static_cast<int>(T::kSystemSlot)];
    return box ? &static_cast<detail::SystemBoxOf<T>&>(*box).value : nullptr;
  }
  // Makes the system from `args` now (boot, for systems that need settings to be made); one made
  // before in that slot goes first.
  template <typename T, typename... A> T& emplaceSystem(A&&... args) {
    auto& box = systems_[static_cast<int>(T::kSystemSlot)];
    box.reset();
    box = std::make_unique<detail::SystemBoxOf<T>>(std::forward<A>(args)...);
    return static_cast<detail::SystemBoxOf<T>&>(*box).value;
  }
  // Warnings and errors logged while this engine was current (the report's "log" section).
  log::Tally& logTally() { return *tally_; }

  // --- frame loop
  void runFrame(float unscaledDt);
  // A component turned one of its per-frame hooks off or on (Component::setUpdating).
  void hooksChanged() { ++liveVersion_; }
  const Time& time() const { return time_; }
  Time& mutableTime() { return time_; }
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // --- stages: `fn` runs at its slot of every frame (a PhysicsStep stage at every physics step),
  // after the stages added to that slot before it. `name` is for the log when it throws.
  void addStage(Stage slot, const char* name, std::function<void(Engine&)> fn);
  // Names of the stages in frame order, "Slot:name" (tests, diagnostics).
  std::vector<std::string> stageNames() const;

  // --- modules (owned; attached, and so their stages added, in the order they were added)
  template <typename T, typename... A> T& addModule(A&&... args) {
    auto m = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *m;
    modules_.push_back(std::move(m));
    bool known = false;
    for (auto& [type, m2] : moduleIndex_)
      if (*type == typeid(T)) {
        m2 = &ref;
        known = true;
        break;
      }
    if (!known) moduleIndex_.emplace_back(&typeid(T), &ref);
    ref.attach(*this);
    return ref;
  }
  template <typename T> T* module() const {
    // Asked many times a frame: a handful of modules, matched by type identity.
    for (auto& [type, m] : moduleIndex_)
      if (type == &typeid(T)) return static_cast<T*>(m);
    for (auto& [type, m] : moduleIndex_)
      if (*type == typeid(T)) return static_cast<T*>(m);
    return nullptr;
  }

  // --- scenes
  void setSceneSource(SceneSource* src) { source_ = src; }
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(const std::string& name) const;
  std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name, LoadMode mode);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(const std::string& name);
  // Loads at once (start-up, tests); false if the scene does not exist or failed to load. Safe from a
  // hook: the entities of a scene unloaded by it get their hooks now, their memory at the safe point.
  bool loadSceneNow(const std::string& name, LoadMode mode = LoadMode::Single);
  SceneInfo sceneByName(const std::string& name) const;
  int sceneCount() const;                 // open scenes, without the persistent one
  SceneInfo sceneAt(int index) const;
  std::vector<Scene*> openScenes() const; // without the persistent one
  Scene* scene(const std::string& name) const;
  Scene& persistentScene() { return *persistent_; }
  Scene& createScene(const std::string& name);  // an empty open scene (tests, tools)
  // Moves the entity's root (and its tree) to the persistent scene; for an entity not placed yet
  // (being built from data), when it is placed.
  void keepAcrossLoads(Entity& e);

  // Joins a detached entity tree to the lifecycle of its scene (created/enabled hooks now).
  void place(Entity& root);
  Entity* instantiateEmpty(const std::string& name, Scene* scene = nullptr, Entity* parent = nullptr);

  // --- finding (open scenes and the persistent one; active entities unless asked)
  Entity* findWithTag(const std::string& tag) const;
  std::vector<Entity*> findAllWithTag(const std::string& tag) const;
  void findAllWithTag(const std::string& tag, std::vector<Entity*>& out) const;  // into `out`, cleared first
  Entity* findByPath(const std::string& path) const;
  template <typename T> T* findComponent(bool includeInactive = false) const {
    T* found = nullptr;
    forEachEntity([&](Entity& e) {
      if (found || (!includeInactive && !isActiveInWorld(e))) return;
      found = e.getComponent<T>();
    });
    return found;
  }
  template <typename T> std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachEntity([&](Entity& e) {
      if (!includeInactive && !isActiveInWorld(e)) return;
      for (auto* c : e.getComponents<T>()) out.push_back(c);
    });
    return out;
  }
  void forEachEntity(const std::function<void(Entity&)>& fn) const;
  // Placed in an open scene (see place()) and active in the hierarchy.
  static bool isActiveInWorld(const Entity& e);

  // --- destruction (deferred to the safe point)
  void destroy(Entity& e);
  void destroy(Component& c);

  RoutineRunner& routines() { return routines_; }
  size_t liveComponentCount() const { return liveCount_; }

  // Called by Entity/Component; not for game code.
  void activateTree(Entity& e);
  void deactivateTree(Entity& e);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  // Runs one hook; an exception is logged with the entity's path and goes no further.
  static void callHook(Component& c, void (Component::*hook)(), const char* what);

 private:
  struct PendingScene {
    std::string name;
    LoadMode mode;
    bool unload = false;
    std::shared_ptr<AsyncOperation> op;
    int framesWaited = 0;
  };
  void runStarts();
  void forEachLive(void (Component::*hook)(), const char* what, uint8_t skipBit);
  void runStages(Stage slot);
  void safePoint();
  void drainDestroyQueue();
  void finishDestruction(Entity& e);
  void finishDestruction(Component& c);
  void processSceneOps();
  bool buildScene(const std::string& name, LoadMode mode);
  void unloadNow(Scene& s);
  void compactLive();
  void markDestroyed(Entity& e);
  void flushPendingKeeps();

  std::unique_ptr<log::Tally> tally_;
  std::unique_ptr<detail::SystemBox> systems_[kSystemSlotCount];
  Time time_;
  double accumulator_ = 0;
  bool quit_ = false;
  bool inSafePoint_ = false;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::vector<std::pair<const std::type_info*, EngineModule*>> moduleIndex_;
  struct StageEntry {
    const char* name;
    std::function<void(Engine&)> fn;
  };
  std::vector<StageEntry> stages_[kStageCount];
  std::vector<std::pair<Stage, StageEntry>> pendingStages_;
  bool inFrame_ = false;
  SceneSource* source_ = nullptr;
  std::vector<std::string> buildList_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  std::vector<PendingScene> sceneOps_;
  std::vector<Component*> live_;
  uint64_t liveVersion_ = 0;            // bumped whenever live_ gains, loses or moves a slot
  std::vector<uint32_t> hot_[3];        // per hook (update, lateUpdate, fixedUpdate): slots that have it
  uint64_t hotVersion_[3] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
  size_t liveCount_ = 0;
  bool liveDirty_ = false;
  std::vector<Handle<Component>> startQueue_;
  std::vector<Handle<Entity>> pendingKeep_;
  std::vector<std::shared_ptr<Object>> destroyQueue_;
  std::vector<std::shared_ptr<Entity>> graveyard_;      // unloaded entities, freed at the safe point
  std::vector<std::unique_ptr<Scene>> graveyardScenes_;
  RoutineRunner routines_;
};

}  // namespace dl
